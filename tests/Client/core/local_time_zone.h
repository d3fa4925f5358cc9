// Holds the process's local time zone at a fixed rule for a test, so that
// weekday rules give the same answer on every machine.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

class LocalTimeZone {
public:
    // A POSIX rule such as "UTC0" or "CST-8".
    explicit LocalTimeZone(const char* rule)
    {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        m_old = old ? old : "";
        setenv("TZ", rule, 1);
        tzset();
    }
    ~LocalTimeZone()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    LocalTimeZone(const LocalTimeZone&) = delete;
    LocalTimeZone& operator=(const LocalTimeZone&) = delete;

    // Seconds since 1970 of a local date and time.
    static long long At(int year, int month, int day, int hour, int minute = 0)
    {
        std::tm local = {};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_isdst = 0;
        return static_cast<long long>(std::mktime(&local));
    }

private:
    bool m_had = false;
    std::string m_old;
};
