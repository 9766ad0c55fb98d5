#include "scan/call_fields.h"

#include <gtest/gtest.h>

namespace daytally {
namespace {

constexpr std::string_view logon =
    "14:02 JOHN Q PUBLIC [REGULAR] - SPRINGFIELD, IL at 2400 bps 12/21/92";
constexpr std::string_view signOff = "14:35 Signed off NORMALLY - Time Logged: 33 with 27 left";

TEST(CallFields, ReadsTheFieldsOfALogonAndASignOffLine) {
    const auto fields = callFields(logon, signOff, SignOffKind::Normal);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->logonDate, "12/21/92");
    EXPECT_EQ(fields->logonTime, "14:02");
    EXPECT_EQ(fields->callerName, "JOHN Q PUBLIC");
    EXPECT_FALSE(fields->newUser);
    EXPECT_EQ(fields->place, "SPRINGFIELD, IL ");
    EXPECT_EQ(fields->logoffTime, "14:35");
    EXPECT_EQ(fields->speed(), " 2400 ");
    EXPECT_EQ(fields->minutes, " 33");
}

// Each field follows its marker, at the marker's first occurrence.
TEST(CallFields, FollowTheirMarkers) {
    struct Case {
        std::string_view logon;
        std::string_view signOff;
        std::string_view CallFields::*field;
        std::string_view expected;
    };
    const Case cases[] = {
        {"14:02 NEW ONE [NEWUSER] - TOWN at 14400 bps 12/21/92", signOff, &CallFields::place,
         "TOWN "},
        {"14:02 NEW ONE [NEWUSER] - TOWN at 14400 bps 12/21/92", signOff, &CallFields::callerName,
         "NEW ONE"},
        {"14:02 SYSOP [SYSOP] - logged on locally 12/21/92", signOff, &CallFields::place, "logged"},
        {"14:02 PAT [USER] - HOME BASE on locally 12/21/92", signOff, &CallFields::place,
         "HOME BASE"},
        {"14:02 NAT [USER] - Seattle at 2400 bps", signOff, &CallFields::place, "Seattle "},
        {"14:02 NAT [USER] - Seattle at noon", signOff, &CallFields::place, "Se"},  // no "bps"
        {"14:02 PAT [USER] - HOME", signOff, &CallFields::place, ""},    // no end of a place
        {"14:02 PAT [USER - HOME at", signOff, &CallFields::place, ""},  // no "]"
        {"14:02 A VERY LONG NAME OF MORE THAN THIRTY CHARACTERS [USER] - HOME at", signOff,
         &CallFields::callerName, "A VERY LONG NAME OF MORE THAN "},
        {"1:02 [USER] - HOME at", signOff, &CallFields::callerName, ""},
        {"1:02 [USER] - HOME at", signOff, &CallFields::logonTime, "1:02"},
        {"10:0 [USER] - HOME at 2400 bps 1/2", signOff, &CallFields::logonDate, " bps 1/2"},
        {logon, "14:35 Signed off NORMALLY", &CallFields::minutes, " "},
        {logon, "14:35 Off by DROPPING CARRIER - Time Logged: 5 with 0 left", &CallFields::minutes,
         " 5"},
        {logon, "14:3", &CallFields::logoffTime, "14:3"},
    };
    for (const auto& c : cases) {
        const auto fields = callFields(c.logon, c.signOff, SignOffKind::Normal);
        ASSERT_TRUE(fields) << c.logon << " / " << c.signOff;
        EXPECT_EQ((*fields).*c.field, c.expected) << c.logon << " / " << c.signOff;
    }
}

// Where the line holds "bps", the place ends at the "at" of the last " at " from the place
// start on before "bps"; without one, at the first "at" of the line; "locally" still wins.
TEST(CallFields, ThePlaceEndsBeforeTheSpeed) {
    const struct {
        std::string_view logon;
        bool wellFormed;
        std::string_view name, place;
    } cases[] = {
        {"14:02 Natalie Batista [REGULAR] - Seattle, WA at 2400 bps 12/21/92", true,
         "Natalie Batista", "Seattle, WA "},
        {"14:02 Nathan Pratt [REGULAR] - Saratoga, CA at 14400 bps 12/21/92", true, "Nathan Pratt",
         "Saratoga, CA "},
        {"14:02 Beatrice Oates [NEWUSER] - Boston, MA at 9600 bps 12/21/92", true, "Beatrice Oates",
         "Boston, MA "},
        // The last " at " before "bps": a place that holds " at " itself keeps it.
        {"14:02 PAT [USER] - Cabin at the lake at 2400 bps 12/21/92", true, "PAT",
         "Cabin at the lake "},
        // A " at " after "bps" does not count; nor one before the place start.
        {"14:02 Pat at home [USER] - Seattle at 2400 bps at 12/21/92", true, "Pat at home",
         "Seattle "},
        // No " at " between the place start and "bps": the first "at" of the line, as ever.
        {"14:02 PAT [USER] - Seattle,2400 bps 12/21/92", true, "PAT", "Se"},
        {"14:02 Nat [USER] - HOME 2400 bps 12/21/92", false, "", ""},
        // Without "bps", the first "at": a name holding "at" still cuts no place.
        {"14:02 Natalie [USER] - Seattle at noon 12/21/92", false, "", ""},
        // "locally" wins.
        {"14:02 Natalie Batista [SYSOP] - Seattle, WA on locally 12/21/92", true, "Natalie Batista",
         "Seattle, WA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logon);
        const auto fields = callFields(c.logon, signOff, SignOffKind::Normal);
        ASSERT_EQ(fields.has_value(), c.wellFormed);
        if (!fields) continue;
        EXPECT_EQ(fields->callerName, c.name);
        EXPECT_EQ(fields->place, c.place);
    }
}

// A local logon is a line without "bps", whatever speed a remote call is made at.
TEST(CallFields, ALocalLogonHoldsNoBps) {
    const struct {
        std::string_view logon;
        bool local;
        std::string_view speed;
    } cases[] = {
        {"14:02 SAM [SYSOP] - HOME on locally 12/21/92", true, "38400 "},
        {"14:02 SAM [SYSOP] - HOME at the console 12/21/92", true, "38400 "},
        {"14:02 PAT [USER] - HOME at 38400 bps 12/21/92", false, "38400 "},
        {"14:02 PAT [USER] - HOME at 2400 bps 12/21/92", false, " 2400 "},
        {"14:02 PAT [USER] - HOME at 115200 bps 12/21/92", false, "115200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logon);
        const auto fields = callFields(c.logon, signOff, SignOffKind::Normal);
        ASSERT_TRUE(fields);
        EXPECT_EQ(fields->local, c.local);
        EXPECT_EQ(fields->speed(), c.speed);
    }
}

// A speed written as a blank, 1 to 6 digits, a blank and "bps" is taken whole; any other is the
// 6 characters before "bps", and every 4- and 5-digit speed reads as it always has.
TEST(CallFields, SpeedsTakenWhole) {
    const struct {
        std::string_view before;  // what stands between the place and "bps"
        std::string_view speed;
    } cases[] = {
        {" at 300 ", "  300 "},
        {" at 1 ", "    1 "},
        {" at 75 ", "   75 "},
        {" at 1200 ", " 1200 "},
        {" at 2400 ", " 2400 "},
        {" at 14400 ", "14400 "},
        {" at 38400 ", "38400 "},
        {" at 57600 ", "57600 "},
        {" at 115200 ", "115200"},
        {" at 230400 ", "230400"},
        // Not so written: the 6 characters before "bps", as ever.
        {" at 1234567 ", "34567 "},  // seven digits
        {" at2400 ", "t2400 "},      // no blank before the digits
        {" at x14400 ", "14400 "},
        {" at 2400bps", "t 2400"},  // no blank after them: the "bps" inside the speed counts
        {" at 300bps", "at 300"},
        {" at 300  ", " 300  "},  // two blanks before "bps"
        {" at 3OO ", "t 3OO "},
        {" at fast ", " fast "},
        {" at  ", "E at  "},
    };
    for (const auto& c : cases) {
        std::string line = "14:02 PAT [USER] - HOME" + std::string(c.before);
        if (!line.ends_with("bps")) line += "bps";
        line += " 12/21/92";
        const auto fields = callFields(line, signOff, SignOffKind::Normal);
        ASSERT_TRUE(fields) << line;
        EXPECT_EQ(fields->speed(), c.speed) << line;
    }
    const auto local =
        callFields("14:02 PAT [USER] - HOME on locally", signOff, SignOffKind::Normal);
    ASSERT_TRUE(local);
    EXPECT_EQ(local->speed(), localSpeed);
}

// A carrier drop compares the new-user marker as written; the others in capitals.
TEST(CallFields, NewUserMarker) {
    const struct {
        std::string_view marker;
        SignOffKind kind;
        bool newUser;
    } cases[] = {
        {"NEWUSER", SignOffKind::Normal, true},        {"newus", SignOffKind::Normal, true},
        {"NewUs", SignOffKind::ExceededTime, true},    {"NEWUS", SignOffKind::CarrierDrop, true},
        {"newus", SignOffKind::CarrierDrop, false},    {"NEWU", SignOffKind::Normal, false},
        {"REGULAR", SignOffKind::ExceededTime, false},
    };
    for (const auto& c : cases) {
        const std::string line = "14:02 A B [" + std::string(c.marker) + "] - HOME at 2400 bps";
        const auto fields = callFields(line, signOff, c.kind);
        ASSERT_TRUE(fields) << line;
        EXPECT_EQ(fields->newUser, c.newUser) << line;
    }
}

// A pair whose cuts would start before column 1 or have a negative length has no fields.
TEST(CallFields, MalformedPairsHaveNone) {
    const struct {
        std::string_view logon;
        std::string_view signOff;
    } cases[] = {
        {"", signOff},
        {"14:02 JOHN Q PUBLIC - SPRINGFIELD, IL at 2400 bps 12/21/92", signOff},
        {"[REGULAR] - SPRINGFIELD, IL at 2400 bps 12/21/92", signOff},
        {logon, "14:35 Signed off NORMALLY - Time Logged: 33"},
        {logon, "14:35 Signed off NORMALLY - Time Logged:with"},
        {"1 bps JOHN [REGULAR] - SPRINGFIELD, IL at 12/21/92", signOff},
        {"14:02 Pat Mathers [REGULAR] - SPRINGFIELD, IL 2400 bps 12/21/92", signOff},
        {"14:02 SAM SYSOP [SYSOP]locally 12/21/92", signOff},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(callFields(c.logon, c.signOff, SignOffKind::Normal))
            << c.logon << " / " << c.signOff;
    }
}

}  // namespace
}  // namespace daytally
