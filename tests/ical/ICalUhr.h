// The fixture of the iCalendar tests: local time is Vienna's and the clock stands at
// 15.12.2026 10:30, so that written stamps and expanded rules do not depend on the machine.
#pragma once

#include "common/Bausteine.h"
#include "data/Uhr.h"

#include <ctime>
#include <gtest/gtest.h>

class ICalUhr : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("TZ", "Europe/Vienna");
        tzset();
        SetzeUhr(T(2026, 12, 15) + KodiereZeit(10, 30));
    }
    void TearDown() override { ZuruecksetzenUhr(); }
};
