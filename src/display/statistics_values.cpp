#include "display/statistics_values.h"

#include "common/text.h"

namespace daytally {

const std::array<StatisticsColumn, statisticsLineCount* statisticsColumnsPerLine>
    statisticsColumns = {{
        {"@0F@Number of Calls.:@0B@", Counter::callCount},
        {"    @0F@Dropped Carriers:@0B@", Counter::droppedCarriers},
        {"    @0F@Time Exceeded..........:@0B@", Counter::timeExceeded},
        {"@0E@TomCat Uploads..:@0C@", Counter::tomcatUploads},
        {"    @0E@TomCat Downloads:@0C@", Counter::tomcatDownloads},
        {"    @0E@On-Line Messages Left..:@0C@", Counter::messagesLeft},
        {"@0B@Files Downloaded:@0A@", Counter::filesDownloaded},
        {"    @0B@Files Uploaded..:@0A@", Counter::filesUploaded},
        {"    @0B@Compressed Files Viewed:@0A@", Counter::compressedFilesViewed},
        {"@0D@Newsletter Read.:@0E@", Counter::newsletterReads},
        {"    @0D@Bulletins Read..:@0E@", Counter::bulletinsRead},
        {"    @0D@Statistics Viewed......:@0D@", Counter::statisticsViewed},
        {"@0F@Doors Entered...:@0B@", Counter::doorsEntered},
        {"    @0F@SysOp Paged.....:@0B@", Counter::sysopPaged},
        {"    @0F@New Users..............:@0B@", Counter::newUsers},
        {"@09@New Files Listed:@0C@", Counter::newFilesListed},
        {"    @09@Birthdays Today.:@0C@", Counter::birthdaysToday},
        {"    @09@Fast Logins Allowed....:@0C@", Counter::fastLoginsAllowed},
        {"@0E@ 1200 Baud Calls:@0A@", Counter::calls1200},
        {"    @0E@ 2400 Baud Calls:@0A@", Counter::calls2400},
        {"    @0E@ 9600 Baud Calls.......:@0A@", Counter::calls9600},
        {"@0F@14400 Baud Calls:@0B@", Counter::calls14400},
        {"    @0F@19200 Baud Calls:@0B@", Counter::calls19200},
        {"    @0F@Local Logons...........:@0B@", Counter::localLogons},
    }};

void padValue(std::string& text) {
    if (text.size() < 3) text.append(3 - text.size(), ' ');
}

std::array<std::string, statisticsColumns.size()> formatStatistics(const DailyCounters& counters) {
    std::array<std::string, statisticsColumns.size()> values;
    for (std::size_t i = 0; i < statisticsColumns.size(); ++i) {
        values[i] = numberText(counters[statisticsColumns[i].counter]);
        padValue(values[i]);
    }
    return values;
}

}  // namespace daytally
