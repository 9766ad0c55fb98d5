#include "display/caller_line.h"

#include <array>

#include "common/text.h"

namespace daytally {

namespace {

constexpr std::string_view newUserMark = "@1E@N@0F@";
constexpr std::string_view carrierMark = "@4F@C@0F@";
constexpr std::string_view exceededMark = "@0C@X@0F@";
constexpr std::string_view distantPlanet = "<A Distant Planet>";
constexpr std::string_view localSpeed = "38400 ";

// The minutes between "Logged:" and the blank before "with"; false when they cannot be cut.
bool takeMinutes(std::string_view signOff, CallerFields& fields) {
    if (findText(signOff, "Time Logged:") == 0) return true;
    const long start = findText(signOff, "Logged:") + 7;
    const long end = findText(signOff, "with") - 1;
    if (end - start < 0) return false;
    fields.minutesText = cutText(signOff, start, end - start);
    return true;
}

bool takeHead(std::string_view logon, CallerFields& fields) {
    const long bracket = findText(logon, "[");
    if (bracket - 2 < 0) return false;
    fields.logonHead = padRight(firstChars(logon, bracket - 2), 25);
    return true;
}

bool takeSpeed(std::string_view logon, CallerFields& fields) {
    const long bps = findText(logon, "bps");
    if (bps == 0) {
        fields.speedText = localSpeed;
        return true;
    }
    if (bps - 6 < 1) return false;
    fields.speedText = cutText(logon, bps - 6, 6);
    return true;
}

void takeNewUser(std::string_view logon, SignOffKind kind, CallerFields& fields) {
    const long bracket = findText(logon, "[");
    if (bracket == 0) return;
    const std::string_view marker = cutText(logon, bracket + 1, 5);
    // A carrier drop compares the marker as written: only capitals match.
    const bool isNew =
        kind == SignOffKind::CarrierDrop ? marker == "NEWUS" : upperCaseText(marker) == "NEWUS";
    if (isNew) fields.newUserFlag = newUserMark;
}

// The place between "]" and "at" or "locally"; a line with no start or no end of a place of
// its own is shown as coming from a distant planet.
bool takePlace(std::string_view logon, CallerFields& fields) {
    const long close = findText(logon, "]");
    const long at = findText(logon, "at");
    const long locally = findText(logon, "locally");
    std::string place;
    if (close > 0 && (at > 0 || locally > 0)) {
        const long start = close + 4;
        const long end = locally > 0 ? locally - 4 : at;
        if (end - start < 0) return false;
        place = cutText(logon, start, end - start);
    }
    if (place.empty() || place == " ") place = distantPlanet;
    fields.placeText = firstChars(padRight(place, 21), 21);
    return true;
}

void takeKindMark(SignOffKind kind, CallerFields& fields) {
    if (kind == SignOffKind::CarrierDrop) fields.carrierFlag = carrierMark;
    if (kind == SignOffKind::ExceededTime) fields.exceededFlag = exceededMark;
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
    const std::string today = run.clock.today();
    if (cutText(fields.logonDate, 4, 2) != cutText(today, 4, 2)) return std::nullopt;
    ++counters.callCount;
    if (long long* counter = kindCounter(counters, kind)) ++*counter;
    if (fields.newUserFlag != newUserMark) return LineForm::Regular;
    ++counters.newUsers;
    return LineForm::NewUser;
}

}  // namespace

std::optional<CallerFields> callerFieldsFor(std::string_view logonLine,
                                            std::string_view signOffLine, SignOffKind kind) {
    CallerFields fields;
    clearCallerFields(fields);
    fields.logonDate = lastChars(logonLine, 8);
    if (!takeMinutes(signOffLine, fields)) return std::nullopt;
    if (!takeHead(logonLine, fields)) return std::nullopt;
    if (!takeSpeed(logonLine, fields)) return std::nullopt;
    takeNewUser(logonLine, kind, fields);
    if (!takePlace(logonLine, fields)) return std::nullopt;
    takeKindMark(kind, fields);
    fields.logoffTime = firstChars(signOffLine, 5);
    fields.logonTime = firstChars(fields.logonHead, 5);
    fields.callerName = cutText(fields.logonHead, 7, 30);
    return fields;
}

std::string callerLineText(const CallerFields& fields, SignOffKind kind, LineForm form) {
    const LineLayout& layout =
        layouts[static_cast<std::size_t>(kind)][static_cast<std::size_t>(form)];
    const auto& s = layout.separators;
    std::string line(layout.lead);
    for (const std::string_view part :
         {std::string_view(fields.logonDate), s[0], std::string_view(fields.logonTime), s[1],
          std::string_view(fields.callerName), std::string_view(" "),
          std::string_view(fields.placeText), s[2], std::string_view(fields.logoffTime), s[3],
          std::string_view(fields.speedText), s[4], std::string_view(fields.newUserFlag),
          std::string_view(fields.carrierFlag), s[5], std::string_view(fields.exceededFlag), s[6],
          std::string_view(fields.minutesText), std::string_view("@00@")}) {
        line.append(part);
    }
    return line;
}

void writeCallerLine(DisplayRun& run, std::string_view logonLine, std::string_view signOffLine,
                     SignOffKind kind) {
    if (auto fields = callerFieldsFor(logonLine, signOffLine, kind)) {
        run.fields = std::move(*fields);
        if (const auto form = listCall(run, run.fields, kind)) {
            run.writeLine(callerLineText(run.fields, kind, *form));
        }
    }
    showProgress(run.progress, run.console);
}

}  // namespace daytally
