#include "display/statistics_values.h"

#include "common/text.h"

namespace daytally {

const std::array<StatisticsColumn, statisticsLineCount* statisticsColumnsPerLine>
    statisticsColumns = {{
        {"@0F@Number of Calls.:@0B@", &DailyCounters::callCount},
        {"    @0F@Dropped Carriers:@0B@", &DailyCounters::droppedCarriers},
        {"    @0F@Time Exceeded..........:@0B@", &DailyCounters::timeExceeded},
        {"@0E@TomCat Uploads..:@0C@", &DailyCounters::tomcatUploads},
        {"    @0E@TomCat Downloads:@0C@", &DailyCounters::tomcatDownloads},
        {"    @0E@On-Line Messages Left..:@0C@", &DailyCounters::messagesLeft},
        {"@0B@Files Downloaded:@0A@", &DailyCounters::filesDownloaded},
        {"    @0B@Files Uploaded..:@0A@", &DailyCounters::filesUploaded},
        {"    @0B@Compressed Files Viewed:@0A@", &DailyCounters::compressedFilesViewed},
        {"@0D@Newsletter Read.:@0E@", &DailyCounters::newsletterReads},
        {"    @0D@Bulletins Read..:@0E@", &DailyCounters::bulletinsRead},
        {"    @0D@Statistics Viewed......:@0D@", &DailyCounters::statisticsViewed},
        {"@0F@Doors Entered...:@0B@", &DailyCounters::doorsEntered},
        {"    @0F@SysOp Paged.....:@0B@", &DailyCounters::sysopPaged},
        {"    @0F@New Users..............:@0B@", &DailyCounters::newUsers},
        {"@09@New Files Listed:@0C@", &DailyCounters::newFilesListed},
        {"    @09@Birthdays Today.:@0C@", &DailyCounters::birthdaysToday},
        {"    @09@Fast Logins Allowed....:@0C@", &DailyCounters::fastLoginsAllowed},
        {"@0E@ 1200 Baud Calls:@0A@", &DailyCounters::calls1200},
        {"    @0E@ 2400 Baud Calls:@0A@", &DailyCounters::calls2400},
        {"    @0E@ 9600 Baud Calls.......:@0A@", &DailyCounters::calls9600},
        {"@0F@14400 Baud Calls:@0B@", &DailyCounters::calls14400},
        {"    @0F@19200 Baud Calls:@0B@", &DailyCounters::calls19200},
        {"    @0F@Local Logons...........:@0B@", &DailyCounters::localLogons},
    }};

void padValue(std::string& text) {
    if (text.size() < 3) text.append(3 - text.size(), ' ');
    if (text.size() > 3) text.resize(3);
}

std::array<std::string, statisticsColumns.size()> formatStatistics(const DailyCounters& counters) {
    std::array<std::string, statisticsColumns.size()> values;
    for (std::size_t i = 0; i < statisticsColumns.size(); ++i) {
        values[i] = numberText(counters.*statisticsColumns[i].counter);
        padValue(values[i]);
    }
    return values;
}

}  // namespace daytally
