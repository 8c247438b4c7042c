#include "foundation/system/long_date.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Makes a locale the user's for one scope, as the desktop sets it.
class UserLocale {
public:
    explicit UserLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~UserLocale() { QLocale::setDefault(old_); }

private:
    QLocale old_;
};

SYSTEMTIME Date(WORD year, WORD month, WORD day, WORD dayOfWeek = 0) {
    return SYSTEMTIME{year, month, dayOfWeek, day, 13, 45, 30, 500};
}

} // namespace

TEST(LongDate, FollowsTheUsersLocaleAndIgnoresTheRecordsDayOfWeek) {
    struct Case {
        QLocale locale;
        SYSTEMTIME time;
        std::u16string text;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), Date(2026, 12, 19, 6),
         u"Saturday, December 19, 2026"},
        {QLocale(QLocale::German, QLocale::Germany), Date(2026, 12, 19, 6),
         u"Samstag, 19. Dezember 2026"},
        // A day of the week that does not fit the date is not shown.
        {QLocale(QLocale::German, QLocale::Germany), Date(2024, 2, 29, 1),
         u"Donnerstag, 29. Februar 2024"},
    };
    for (const Case& c : cases) {
        UserLocale user(c.locale);
        EXPECT_EQ(FormatLongDate(c.time), c.text) << c.locale.name().toStdString();
    }
}

TEST(LongDate, NoTimeAndImpossibleDatesGiveEmptyText) {
    UserLocale user(QLocale(QLocale::English, QLocale::UnitedStates));
    const SYSTEMTIME cases[] = {
        SYSTEMTIME{},      // the all-zero time
        Date(0, 12, 19),   // year 0 with a date otherwise
        Date(2026, 13, 1), // month out of range
        Date(2026, 0, 1),  // month 0
        Date(2025, 2, 29), // no leap year
        Date(2026, 4, 31), // April has 30 days
        Date(2026, 1, 0),  // day 0
    };
    for (const SYSTEMTIME& time : cases)
        EXPECT_EQ(FormatLongDate(time), u"")
            << time.wYear << "-" << time.wMonth << "-" << time.wDay;
}
