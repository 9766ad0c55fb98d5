#include "display/caller_line.h"

#include <algorithm>
#include <array>

#include "common/text.h"
#include "scan/line_kinds.h"

namespace daytally {

namespace {

constexpr std::string_view newUserMark = "@1E@N@0F@";
constexpr std::string_view carrierMark = "@4F@C@0F@";
constexpr std::string_view exceededMark = "@0C@X@0F@";
constexpr std::string_view distantPlanet = "<A Distant Planet>";
constexpr std::string_view localSpeed = "38400 ";
constexpr std::string_view newUs = "NEWUS";

// Where the pieces of one call stand in its two lines, before any padding.
struct CallerCuts {
    std::string_view minutes = " ";
    std::string_view head;
    std::string_view speed = localSpeed;
    std::string_view place;
    bool newUser = false;
};

// The minutes between "Logged:" and the blank before "with"; false when they cannot be cut.
bool cutMinutes(std::string_view signOff, CallerCuts& cuts) {
    if (findText(signOff, "Time Logged:") == 0) return true;
    const long start = findText(signOff, "Logged:") + 7;
    const long end = findText(signOff, "with") - 1;
    if (end - start < 0) return false;
    cuts.minutes = cutText(signOff, start, end - start);
    return true;
}

bool cutSpeed(std::string_view logon, CallerCuts& cuts) {
    const long bps = findText(logon, "bps");
    if (bps == 0) return true;
    if (bps - 6 < 1) return false;
    cuts.speed = cutText(logon, bps - 6, 6);
    return true;
}

bool isNewUser(std::string_view logon, long bracket, SignOffKind kind) {
    const std::string_view marker = cutText(logon, bracket + 1, 5);
    // A carrier drop compares the marker as written: only capitals match.
    if (kind == SignOffKind::CarrierDrop) return marker == newUs;
    return std::equal(marker.begin(), marker.end(), newUs.begin(), newUs.end(), [](char a, char b) {
        return upperCaseByte(static_cast<unsigned char>(a)) == b;
    });
}

// The place between "]" and "at" or "locally"; a line with no start or no end of a place of
// its own is shown as coming from a distant planet.
bool cutPlace(std::string_view logon, CallerCuts& cuts) {
    const long close = findText(logon, "]");
    if (close == 0) return true;
    const long locally = findText(logon, "locally");
    const long end = locally > 0 ? locally - 4 : findText(logon, "at");
    if (end == 0 && locally == 0) return true;
    const long start = close + 4;
    if (end - start < 0) return false;
    cuts.place = cutText(logon, start, end - start);
    return true;
}

std::optional<CallerCuts> cutCall(std::string_view logon, std::string_view signOff,
                                  SignOffKind kind) {
    CallerCuts cuts;
    const long bracket = findText(logon, "[");
    if (bracket - 2 < 0) return std::nullopt;
    cuts.head = firstChars(logon, bracket - 2);
    if (!cutMinutes(signOff, cuts) || !cutSpeed(logon, cuts) || !cutPlace(logon, cuts)) {
        return std::nullopt;
    }
    cuts.newUser = isNewUser(logon, bracket, kind);
    return cuts;
}

// The texts are assigned into the fields kept from the last call, so their room is reused.
void fillFields(const CallerCuts& cuts, std::string_view logon, std::string_view signOff,
                SignOffKind kind, CallerFields& fields) {
    clearCallerFields(fields);
    fields.logonDate = lastChars(logon, 8);
    fields.minutesText = cuts.minutes;
    fields.logonHead = cuts.head;
    if (fields.logonHead.size() < 25) fields.logonHead.resize(25, ' ');
    fields.speedText = cuts.speed;
    if (cuts.newUser) fields.newUserFlag = newUserMark;
    const bool noPlace = cuts.place.empty() || cuts.place == " ";
    fields.placeText = noPlace ? distantPlanet : cuts.place;
    fields.placeText.resize(21, ' ');
    if (kind == SignOffKind::CarrierDrop) fields.carrierFlag = carrierMark;
    if (kind == SignOffKind::ExceededTime) fields.exceededFlag = exceededMark;
    fields.logoffTime = firstChars(signOff, 5);
    fields.logonTime = firstChars(fields.logonHead, 5);
    fields.callerName = cutText(fields.logonHead, 7, 30);
}

// The colour codes and blanks around the fields of one kind and form of caller line.
struct LineLayout {
    std::string_view lead;
    std::array<std::string_view, 7> separators;
};

// By kind (Normal, CarrierDrop, ExceededTime), then form (regular, new user, local).
constexpr std::array<std::array<LineLayout, 3>, 3> layouts = {{
    {{{"@0E@", {" @0A@", " @0B@", " @0D@", "@0F@ ", "@0E@ ", "@0C@", "@0E@ "}},
      {"@1E@", {" ", " ", " ", " ", "@0E@ ", "@0C@", " @0E@"}},
      {"@0E@", {" @0A@", " @0B@", " @0D@", "@0F@ ", " ", "@0C@", " @0E@"}}}},
    {{{"@4F@", {" ", " ", " ", " ", "@0E@ ", "", " @0E@"}},
      {"@4F@", {" ", " ", " ", " ", "@0E@ ", "", " @0E@"}},
      {"@0E@", {" @0A@", " @0B@", " @0D@", "@0F@ ", " ", "@0C@", "@0E@ "}}}},
    {{{"@0C@", {" ", " ", " ", " ", "@0E@ ", "@0C@", " @0E@"}},
      {"@1E@", {" ", " ", " ", " ", "@0E@ ", "@0C@", "@0E@ "}},
      {"@0E@", {" @0A@", " @0B@", " @0D@", "@0F@ ", " ", "@0C@", "@0E@ "}}}},
}};

long long* kindCounter(DailyCounters& counters, SignOffKind kind) {
    switch (kind) {
        case SignOffKind::CarrierDrop:
            return &counters.droppedCarriers;
        case SignOffKind::ExceededTime:
            return &counters.timeExceeded;
        case SignOffKind::Normal:
            break;
    }
    return nullptr;
}

// Counts the call and picks its form, or nothing when it is not listed.
std::optional<LineForm> listCall(DisplayRun& run, const CallerFields& fields, SignOffKind kind) {
    DailyCounters& counters = run.counters;
    const bool remote = firstChars(fields.speedText, 5) != firstChars(localSpeed, 5);
    if (!remote) {
        if (run.settings.showLocals != "Y") return std::nullopt;
        ++counters.callCount;
        return LineForm::Local;
    }
    if (!isTodaysDay(fields.logonDate, run.clock.today())) return std::nullopt;
    ++counters.callCount;
    if (long long* counter = kindCounter(counters, kind)) ++*counter;
    if (fields.newUserFlag != newUserMark) return LineForm::Regular;
    ++counters.newUsers;
    return LineForm::NewUser;
}

// The texts of a caller line in their order.
using LineParts = std::array<std::string_view, 20>;

LineParts lineParts(const CallerFields& fields, SignOffKind kind, LineForm form) {
    const LineLayout& layout =
        layouts[static_cast<std::size_t>(kind)][static_cast<std::size_t>(form)];
    const auto& s = layout.separators;
    return {layout.lead,
            fields.logonDate,
            s[0],
            fields.logonTime,
            s[1],
            fields.callerName,
            " ",
            fields.placeText,
            s[2],
            fields.logoffTime,
            s[3],
            fields.speedText,
            s[4],
            fields.newUserFlag,
            fields.carrierFlag,
            s[5],
            fields.exceededFlag,
            s[6],
            fields.minutesText,
            "@00@"};
}

std::size_t lengthOf(const LineParts& parts) {
    std::size_t length = 0;
    for (const std::string_view part : parts)
        length += part.size();
    return length;
}

void join(const LineParts& parts, char* out) {
    for (const std::string_view part : parts)
        out = std::copy(part.begin(), part.end(), out);
}

// Joined on the stack: a caller line is about 120 characters, longer only with an overlong
// minutes text, which goes through the heap.
void writeLineOf(DisplayRun& run, const CallerFields& fields, SignOffKind kind, LineForm form) {
    const LineParts parts = lineParts(fields, kind, form);
    const std::size_t length = lengthOf(parts);
    std::array<char, 256> room;
    if (length > room.size()) {
        run.writeLine(callerLineText(fields, kind, form));
        return;
    }
    join(parts, room.data());
    run.writeLine(std::string_view(room.data(), length));
}

}  // namespace

bool callerFieldsFor(std::string_view logonLine, std::string_view signOffLine, SignOffKind kind,
                     CallerFields& fields) {
    const auto cuts = cutCall(logonLine, signOffLine, kind);
    if (!cuts) return false;
    fillFields(*cuts, logonLine, signOffLine, kind, fields);
    return true;
}

std::string callerLineText(const CallerFields& fields, SignOffKind kind, LineForm form) {
    const LineParts parts = lineParts(fields, kind, form);
    std::string line(lengthOf(parts), ' ');
    join(parts, line.data());
    return line;
}

void writeCallerLine(DisplayRun& run, std::string_view logonLine, std::string_view signOffLine,
                     SignOffKind kind) {
    if (callerFieldsFor(logonLine, signOffLine, kind, run.fields)) {
        if (const auto form = listCall(run, run.fields, kind)) {
            writeLineOf(run, run.fields, kind, *form);
        }
    }
    showProgress(run.progress, run.console);
}

}  // namespace daytally
