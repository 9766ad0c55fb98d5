#include "display/caller_line.h"

#include <algorithm>
#include <array>
#include <cstring>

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

// Where the first of each marker stands in a logon line (columns from 1; 0 when absent).
struct LogonMarks {
    long bracket = 0;  // "["
    long close = 0;    // "]"
    long bps = 0;
    long at = 0;
    long locally = 0;
};

LogonMarks logonMarks(std::string_view logon) {
    return {findText(logon, "["), findText(logon, "]"), findText(logon, "bps"),
            findText(logon, "at"), findText(logon, "locally")};
}

// The same for the markers of a sign-off line.
struct SignOffMarks {
    bool timeLogged = false;  // "Time Logged:"
    long logged = 0;          // "Logged:"
    long with = 0;
};

SignOffMarks signOffMarks(std::string_view signOff) {
    if (findText(signOff, "Time Logged:") == 0) return {};
    return {true, findText(signOff, "Logged:"), findText(signOff, "with")};
}

// The minutes between "Logged:" and the blank before "with"; false when they cannot be cut.
bool cutMinutes(std::string_view signOff, CallerCuts& cuts) {
    const SignOffMarks marks = signOffMarks(signOff);
    if (!marks.timeLogged) return true;
    const long start = marks.logged + 7;
    const long end = marks.with - 1;
    if (end - start < 0) return false;
    cuts.minutes = cutText(signOff, start, end - start);
    return true;
}

bool cutSpeed(std::string_view logon, const LogonMarks& marks, CallerCuts& cuts) {
    if (marks.bps == 0) return true;
    if (marks.bps - 6 < 1) return false;
    cuts.speed = cutText(logon, marks.bps - 6, 6);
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
bool cutPlace(std::string_view logon, const LogonMarks& marks, CallerCuts& cuts) {
    if (marks.close == 0) return true;
    const long end = marks.locally > 0 ? marks.locally - 4 : marks.at;
    if (end == 0 && marks.locally == 0) return true;
    const long start = marks.close + 4;
    if (end - start < 0) return false;
    cuts.place = cutText(logon, start, end - start);
    return true;
}

std::optional<CallerCuts> cutCall(std::string_view logon, std::string_view signOff,
                                  SignOffKind kind) {
    CallerCuts cuts;
    const LogonMarks marks = logonMarks(logon);
    if (marks.bracket - 2 < 0) return std::nullopt;
    cuts.head = firstChars(logon, marks.bracket - 2);
    if (!cutMinutes(signOff, cuts) || !cutSpeed(logon, marks, cuts) ||
        !cutPlace(logon, marks, cuts)) {
        return std::nullopt;
    }
    cuts.newUser = isNewUser(logon, marks.bracket, kind);
    return cuts;
}

// Each field is given its text once, its cleared value where the call leaves it so; the texts
// are assigned into the fields kept from the last call, so their room is reused.
void fillFields(const CallerCuts& cuts, std::string_view logon, std::string_view signOff,
                SignOffKind kind, CallerFields& fields) {
    fields.logonDate.assign(lastChars(logon, 8));
    fields.minutesText.assign(cuts.minutes);
    fields.logonHead.assign(cuts.head);
    if (fields.logonHead.size() < 25) fields.logonHead.resize(25, ' ');
    fields.speedText.assign(cuts.speed);
    fields.newUserFlag.assign(cuts.newUser ? newUserMark : " ");
    const bool noPlace = cuts.place.empty() || cuts.place == " ";
    fields.placeText.assign(noPlace ? distantPlanet : cuts.place);
    fields.placeText.resize(21, ' ');
    fields.carrierFlag.assign(kind == SignOffKind::CarrierDrop ? carrierMark : " ");
    fields.exceededFlag.assign(kind == SignOffKind::ExceededTime ? exceededMark : " ");
    fields.logoffTime.assign(firstChars(signOff, 5));
    fields.logonTime.assign(firstChars(fields.logonHead, 5));
    fields.callerName.assign(cutText(fields.logonHead, 7, 30));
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

// The visible texts of one call, in the order of the line: views into its two lines, or into
// its caller fields. Three are padded as the line is joined: the logon time to 5 characters,
// the caller name to at least 19 and the place to exactly 21 (the fields already are).
struct CallTexts {
    std::string_view logonDate, logonTime, callerName, place, logoffTime, speed, newUserFlag,
        carrierFlag, exceededFlag, minutes;
};

CallTexts textsOf(const CallerCuts& cuts, std::string_view logon, std::string_view signOff,
                  SignOffKind kind) {
    const bool noPlace = cuts.place.empty() || cuts.place == " ";
    return {lastChars(logon, 8),
            firstChars(cuts.head, 5),
            cuts.head.size() > 6 ? cuts.head.substr(6, 30) : std::string_view(),
            noPlace ? distantPlanet : cuts.place,
            firstChars(signOff, 5),
            cuts.speed,
            cuts.newUser ? newUserMark : " ",
            kind == SignOffKind::CarrierDrop ? carrierMark : " ",
            kind == SignOffKind::ExceededTime ? exceededMark : " ",
            cuts.minutes};
}

CallTexts textsOf(const CallerFields& fields) {
    return {fields.logonDate,    fields.logonTime,  fields.callerName,  fields.placeText,
            fields.logoffTime,   fields.speedText,  fields.newUserFlag, fields.carrierFlag,
            fields.exceededFlag, fields.minutesText};
}

// Counts the call and picks its form, or nothing when it is not listed.
std::optional<LineForm> listCall(DisplayRun& run, const CallTexts& texts, SignOffKind kind) {
    DailyCounters& counters = run.counters;
    const bool remote = firstChars(texts.speed, 5) != firstChars(localSpeed, 5);
    if (!remote) {
        if (run.settings.showLocals != "Y") return std::nullopt;
        ++counters.callCount;
        return LineForm::Local;
    }
    if (!isTodaysDay(texts.logonDate, run.clock.today())) return std::nullopt;
    ++counters.callCount;
    if (long long* counter = kindCounter(counters, kind)) ++*counter;
    if (texts.newUserFlag != newUserMark) return LineForm::Regular;
    ++counters.newUsers;
    return LineForm::NewUser;
}

constexpr std::size_t timeWidth = 5;
constexpr std::size_t nameWidth = 19;
constexpr std::size_t placeWidth = 21;

// Joins the texts of a call into one caller line: first measured, then copied into room of
// that size.
class LineJoiner {
 public:
    LineJoiner(const CallTexts& texts, SignOffKind kind, LineForm form)
        : texts_(texts),
          layout_(layouts[static_cast<std::size_t>(kind)][static_cast<std::size_t>(form)]) {}

    std::size_t length() const {
        std::size_t length = layout_.lead.size() + finalCode.size() + 1;
        for (const std::string_view separator : layout_.separators)
            length += separator.size();
        for (const std::string_view text :
             {texts_.logonDate, texts_.logoffTime, texts_.speed, texts_.newUserFlag,
              texts_.carrierFlag, texts_.exceededFlag, texts_.minutes}) {
            length += text.size();
        }
        return length + std::max(texts_.logonTime.size(), timeWidth) +
               std::max(texts_.callerName.size(), nameWidth) + placeWidth;
    }

    void join(char* out) const {
        const auto& s = layout_.separators;
        out = put(out, layout_.lead);
        out = put(out, texts_.logonDate);
        out = put(out, s[0]);
        out = padded(out, texts_.logonTime, timeWidth);
        out = put(out, s[1]);
        out = padded(out, texts_.callerName, nameWidth);
        out = put(out, " ");
        out = padded(out, texts_.place.substr(0, placeWidth), placeWidth);
        out = put(out, s[2]);
        out = put(out, texts_.logoffTime);
        out = put(out, s[3]);
        out = put(out, texts_.speed);
        out = put(out, s[4]);
        out = put(out, texts_.newUserFlag);
        out = put(out, texts_.carrierFlag);
        out = put(out, s[5]);
        out = put(out, texts_.exceededFlag);
        out = put(out, s[6]);
        out = put(out, texts_.minutes);
        put(out, finalCode);
    }

 private:
    static constexpr std::string_view finalCode = "@00@";

    static char* put(char* out, std::string_view text) {
        if (text.empty()) return out;  // an empty text may have no bytes to point at
        std::memcpy(out, text.data(), text.size());
        return out + text.size();
    }
    static char* padded(char* out, std::string_view text, std::size_t width) {
        out = put(out, text);
        if (text.size() >= width) return out;
        std::memset(out, ' ', width - text.size());
        return out + (width - text.size());
    }

    const CallTexts texts_;
    const LineLayout& layout_;
};

// Joined on the stack: a caller line is about 120 characters, longer only with an overlong
// minutes text, which goes through the heap.
void writeLineOf(DisplayRun& run, const CallTexts& texts, SignOffKind kind, LineForm form) {
    const LineJoiner joiner(texts, kind, form);
    const std::size_t length = joiner.length();
    std::array<char, 256> room;
    if (length > room.size()) {
        std::string line(length, ' ');
        joiner.join(line.data());
        run.writeLine(line);
        return;
    }
    joiner.join(room.data());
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
    const LineJoiner joiner(textsOf(fields), kind, form);
    std::string line(joiner.length(), ' ');
    joiner.join(line.data());
    return line;
}

void writeCallerLine(DisplayRun& run, std::string_view logonLine, std::string_view signOffLine,
                     SignOffKind kind) {
    // The line is joined straight from the two lines; only the logon date outlives the call.
    if (const auto cuts = cutCall(logonLine, signOffLine, kind)) {
        const CallTexts texts = textsOf(*cuts, logonLine, signOffLine, kind);
        run.logonDate.assign(texts.logonDate);
        if (const auto form = listCall(run, texts, kind)) writeLineOf(run, texts, kind, *form);
    }
    run.stepProgress();
}

}  // namespace daytally
