/*
 * Checks the functions that cut single fields out of one log line. The first test reads two
 * ordinary lines, and the second runs a table of odd ones through a function pointer. The fields
 * in the table are optional views: no value means that the marker is absent, an empty view that it
 * is there with nothing to cut.
 */
#include "scan/line_fields.h"

#include <gtest/gtest.h>

namespace daytally {
namespace {

using Field = std::optional<std::string_view>;

// The results are views into the line, so the line must outlive them; a literal does.
constexpr std::string_view logon =
    "14:02 JOHN Q PUBLIC [REGULAR] - SPRINGFIELD, IL at 2400 bps 12/21/92";
constexpr std::string_view signOff = "14:35 Signed off NORMALLY - Time Logged: 33 with 27 left";

// Blanks next to a field are part of what is expected: the place keeps the one after it, the speed
// those on both sides, and the logged time only the one before it.
TEST(LineFields, ReadsTheFieldsOfALogonAndASignOffLine) {
    EXPECT_EQ(timeField(logon), "14:02");
    EXPECT_EQ(timeField(signOff), "14:35");
    EXPECT_EQ(eventText(signOff), "Signed off NORMALLY - Time Logged: 33 with 27 left");
    EXPECT_EQ(callerName(logon), Field("JOHN Q PUBLIC"));
    EXPECT_EQ(newUserMarker(logon), Field("REGUL"));
    EXPECT_EQ(placeText(logon), Field("SPRINGFIELD, IL "));
    EXPECT_EQ(speedText(logon), Field(" 2400 "));
    EXPECT_EQ(timeLoggedText(signOff), Field(" 33"));
}

TEST(LineFields, FollowTheirMarkers) {
    const struct {
        std::string_view line;
        Field (*field)(std::string_view);
        // An empty view and no value compare as different: "bps" alone gives an empty speed, a
        // line without "bps" gives none.
        Field expected;
    } cases[] = {
        {"14:02 NEW ONE [NEWUSER] - TOWN at 14400 bps 12/21/92", newUserMarker, "NEWUS"},
        {"14:02 NEW ONE [NEWUSER] - TOWN at 14400 bps 12/21/92", speedText, "14400 "},
        {"14:02 NEW ONE [NEWUSER] - TOWN at 14400 bps 12/21/92", placeText, "TOWN "},
        {"14:02 NEW ONE [NEWUSER] - TOWN at 14400 bps 12/21/92", callerName, "NEW ONE"},
        {"14:02 NO BRACKETS - TOWN at 2400 bps", callerName, std::nullopt},
        {"14:02 NO BRACKETS - TOWN at 2400 bps", newUserMarker, std::nullopt},
        {"14:02 NO BRACKETS - TOWN at 2400 bps", placeText, std::nullopt},
        {"14:02 SYSOP [SYSOP] - logged on locally 12/21/92", placeText, "logged"},
        {"14:02 PAT [USER] - HOME BASE on locally 12/21/92", placeText, "HOME BASE"},
        {"14:02 NAT [USER] - Seattle at 2400 bps", placeText, "Se"},  // "at" inside a word
        {"14:02 PAT [USER] - HOME on locally", speedText, std::nullopt},
        {"bps", speedText, ""},
        {"12bps", speedText, "12"},
        {"14:35 Signed off NORMALLY", timeLoggedText, std::nullopt},
        {"14:35 Off by DROPPING CARRIER - Time Logged: 5 with 0 left", timeLoggedText, " 5"},
        {"14:35 x Time Logged: 12", timeLoggedText, ""},  // no "with"
        {"with Time Logged: 12", timeLoggedText, ""},     // "with" before the number
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.field(c.line), c.expected) << c.line;
    }
}

}  // namespace
}  // namespace daytally
