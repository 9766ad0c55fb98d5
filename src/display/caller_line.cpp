#include "display/caller_line.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "common/text.h"
#include "display/log_text.h"
#include "scan/line_kinds.h"

namespace daytally {

namespace {

// A text of the program's own in a caller line, stored with room to be copied as 16 bytes
// whatever its length: a line is joined from some twenty texts of many lengths, and a branch on
// each length would often be guessed wrong.
struct Piece {
    std::array<char, 16> bytes{};
    std::size_t size = 0;
    template <std::size_t N>
    constexpr Piece(const char (&text)[N]) : size(N - 1) {  // NOLINT: written as texts
        static_assert(N - 1 <= 16);
        for (std::size_t i = 0; i < N - 1; ++i)
            bytes[i] = text[i];
    }
};

constexpr Piece newUserMark = "@1E@N@0F@";
constexpr Piece carrierMark = "@4F@C@0F@";
constexpr Piece exceededMark = "@0C@X@0F@";
constexpr Piece noMark = " ";
constexpr std::string_view distantPlanet = "<A Distant Planet>";

// The colour codes and blanks around the fields of one kind and form of caller line.
struct LineLayout {
    Piece lead;
    std::array<Piece, 7> separators;
    std::size_t size = 0;  // of the lead and the separators, summed once

    constexpr LineLayout(const Piece& first, const std::array<Piece, 7>& between)
        : lead(first), separators(between), size(first.size) {
        for (const Piece& separator : separators)
            size += separator.size;
    }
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

std::optional<Counter> kindCounter(SignOffKind kind) {
    switch (kind) {
        case SignOffKind::CarrierDrop:
            return Counter::droppedCarriers;
        case SignOffKind::ExceededTime:
            return Counter::timeExceeded;
        case SignOffKind::Normal:
            break;
    }
    return std::nullopt;
}

constexpr std::size_t timeWidth = 5;
constexpr std::size_t nameWidth = 19;
constexpr std::size_t placeWidth = 21;
constexpr std::string_view blanks = "                        ";
static_assert(blanks.size() >= std::max({timeWidth, nameWidth, placeWidth}));

// The visible texts of one call, in the order of the line: views into its two lines, or into
// its caller fields. Three are padded as the line is joined: the logon time to 5 characters,
// the caller name to at least 19 and the place to exactly 21 (the fields already are). Those
// that come from the log are defused as they are copied into the line, unless the call's two
// lines hold nothing to defuse.
struct CallTexts {
    std::string_view logonDate, logonTime, callerName, place, logoffTime, speed;
    const Piece* newUserFlag;
    const Piece* carrierFlag;
    const Piece* exceededFlag;
    std::string_view minutes;
    std::size_t placeRoom = placeWidth;  // the place's columns, fewer where a long name took some
    bool unshownBytes = true;            // the texts from the log may hold bytes to defuse
};

CallTexts textsOf(const CallFields& fields, SignOffKind kind) {
    const bool noPlace = fields.place.empty() || fields.place == " ";
    return {fields.logonDate,
            fields.logonTime,
            fields.callerName,
            noPlace ? distantPlanet : fields.place,
            fields.logoffTime,
            fields.speed(),
            fields.newUser ? &newUserMark : &noMark,
            kind == SignOffKind::CarrierDrop ? &carrierMark : &noMark,
            kind == SignOffKind::ExceededTime ? &exceededMark : &noMark,
            fields.minutes};
}

// A name longer than 19 characters takes its extra columns from the blanks that end the place,
// leaving it one, and is cut where they run out: so a caller line keeps to 80 columns.
void fitNameBesidePlace(CallTexts& texts) {
    if (texts.callerName.size() <= nameWidth) return;
    const std::string_view place = texts.place.substr(0, texts.placeRoom);
    const std::size_t shown = place.find_last_not_of(' ') + 1;  // 0 for blanks only
    const std::size_t trailing = texts.placeRoom - shown;
    const std::size_t taken =
        std::min(texts.callerName.size() - nameWidth, trailing > 0 ? trailing - 1 : 0);
    texts.callerName = texts.callerName.substr(0, nameWidth + taken);
    texts.placeRoom -= taken;
    if (texts.place.size() > texts.placeRoom) texts.place = texts.place.substr(0, texts.placeRoom);
}

// Counts the call and picks its form, or nothing when it is not listed.
std::optional<LineForm> listCall(std::string_view today, bool wholeDay, std::string_view showLocals,
                                 DailyCounters& counters, const CallFields& fields,
                                 SignOffKind kind) {
    const auto form = formOf(fields, today, showLocals, wholeDay);
    if (!form) return std::nullopt;
    ++counters[Counter::callCount];
    if (*form == LineForm::Local) return form;
    if (const auto counter = kindCounter(kind)) ++counters[*counter];
    if (*form == LineForm::NewUser) ++counters[Counter::newUsers];
    return form;
}

// Copies `size` bytes. A line is some twenty short texts: those of up to 16 bytes are copied by
// two loads and stores that may overlap, in place of a call each.
[[gnu::always_inline]] inline void copyShort(char* out, const char* from, std::size_t size) {
    if (size >= 8) {
        if (size > 16) {
            std::memcpy(out, from, size);
            return;
        }
        std::memcpy(out, from, 8);
        std::memcpy(out + size - 8, from + size - 8, 8);
    } else if (size >= 4) {
        std::memcpy(out, from, 4);
        std::memcpy(out + size - 4, from + size - 4, 4);
    } else if (size >= 2) {
        std::memcpy(out, from, 2);
        std::memcpy(out + size - 2, from + size - 2, 2);
    } else if (size == 1) {
        *out = *from;
    }
}

// Joins the texts of a call into one caller line: first measured, then copied into room of
// that size.
class LineJoiner {
 public:
    LineJoiner(const CallTexts& texts, SignOffKind kind, LineForm form)
        : texts_(texts),
          layout_(layouts[static_cast<std::size_t>(kind)][static_cast<std::size_t>(form)]) {}

    // The room a joining writes into: the line and as many bytes after it.
    static constexpr std::size_t slack = 32;

    std::size_t length() const {
        std::size_t length = layout_.size + finalCode.size + noMark.size +
                             texts_.newUserFlag->size + texts_.carrierFlag->size +
                             texts_.exceededFlag->size;
        for (const std::string_view text :
             {texts_.logonDate, texts_.logoffTime, texts_.speed, texts_.minutes}) {
            length += text.size();
        }
        return length + std::max(texts_.logonTime.size(), timeWidth) +
               std::max(texts_.callerName.size(), nameWidth) + texts_.placeRoom;
    }

    void join(char* out) const {
        const auto& s = layout_.separators;
        out = put(out, layout_.lead);
        out = putFromLog(out, texts_.logonDate);
        out = put(out, s[0]);
        out = padded(out, texts_.logonTime, timeWidth);
        out = put(out, s[1]);
        out = padded(out, texts_.callerName, nameWidth);
        out = put(out, noMark);
        out = padded(out, texts_.place.substr(0, texts_.placeRoom), texts_.placeRoom);
        out = put(out, s[2]);
        out = putFromLog(out, texts_.logoffTime);
        out = put(out, s[3]);
        out = putFromLog(out, texts_.speed);
        out = put(out, s[4]);
        out = put(out, *texts_.newUserFlag);
        out = put(out, *texts_.carrierFlag);
        out = put(out, s[5]);
        out = put(out, *texts_.exceededFlag);
        out = put(out, s[6]);
        out = putFromLog(out, texts_.minutes);
        put(out, finalCode);
    }

 private:
    static constexpr Piece finalCode = "@00@";

    static char* put(char* out, std::string_view text) {
        copyShort(out, text.data(), text.size());
        return out + text.size();
    }
    // All 16 bytes, of which those past the piece are written over next (or are slack).
    static char* put(char* out, const Piece& piece) {
        std::memcpy(out, piece.bytes.data(), piece.bytes.size());
        return out + piece.size;
    }
    // A text cut from the log: no display code of its own reaches the bulletin.
    char* putFromLog(char* out, std::string_view text) const {
        char* const end = put(out, text);
        if (texts_.unshownBytes) defuseDisplayCodes(out, end);
        return end;
    }
    // A text from the log padded with blanks to at least `width`.
    char* padded(char* out, std::string_view text, std::size_t width) const {
        out = putFromLog(out, text);
        // Blanks enough for any width are written, and only those wanted kept.
        std::memcpy(out, blanks.data(), blanks.size());
        return out + (text.size() < width ? width - text.size() : 0);
    }

    const CallTexts texts_;
    const LineLayout& layout_;
};

// Joined on the stack: a caller line is about 120 characters, longer only with an overlong
// minutes text, which goes through the heap.
void writeLineOf(const LineSink& writeLine, const CallTexts& texts, SignOffKind kind,
                 LineForm form) {
    const LineJoiner joiner(texts, kind, form);
    const std::size_t length = joiner.length();
    std::array<char, 256> room;
    if (length + LineJoiner::slack > room.size()) {
        std::string line(length + LineJoiner::slack, ' ');
        joiner.join(line.data());
        writeLine(std::string_view(line).substr(0, length));
        return;
    }
    joiner.join(room.data());
    writeLine(std::string_view(room.data(), length));
}

}  // namespace

std::string callerLineText(const CallFields& fields, SignOffKind kind, LineForm form) {
    CallTexts texts = textsOf(fields, kind);
    fitNameBesidePlace(texts);
    const LineJoiner joiner(texts, kind, form);
    std::string line(joiner.length() + LineJoiner::slack, ' ');
    joiner.join(line.data());
    line.resize(joiner.length());
    return line;
}

void CallerLines::writeCallerLine(std::string_view logonLine, std::string_view signOffLine,
                                  SignOffKind kind) {
    if (const auto fields = callFields(logonLine, signOffLine, kind)) {
        logonDate_.assign(fields->logonDate);
        if (const auto form =
                listCall(day_.today, day_.wholeDay, showLocals_, day_.counters, *fields, kind)) {
            CallTexts texts = textsOf(*fields, kind);
            fitNameBesidePlace(texts);
            texts.unshownBytes = holdsUnshownBytes(logonLine) || holdsUnshownBytes(signOffLine);
            writeLineOf(writeLine_, texts, kind, *form);
        }
    }
    tally_.step();
}

}  // namespace daytally
