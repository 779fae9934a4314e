#pragma once
// A locale that writes numbers with a decimal comma ("1,5"), made the C library's locale for the
// object's life in every category, as a program that took its user's locale has it: printf,
// strtod and sscanf then write and read numbers with the comma. The locale before comes back
// when the object goes. Where the machine has no such locale generated (scripts/setup generates
// de_DE.UTF-8), active() is false and REQUIRE_DECIMAL_COMMA_LOCALE skips the test.

#include <clocale>
#include <cstring>
#include <string>

class ScopedDecimalCommaLocale {
  public:
    ScopedDecimalCommaLocale() {
        const char* now = std::setlocale(LC_ALL, nullptr);
        before_ = now ? now : "C";
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8",
                                 "nl_NL.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8", "ru_RU.UTF-8"}) {
            if (std::setlocale(LC_ALL, name) &&
                std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
                name_ = name;
                return;
            }
        }
        std::setlocale(LC_ALL, before_.c_str());
    }
    ~ScopedDecimalCommaLocale() { std::setlocale(LC_ALL, before_.c_str()); }
    ScopedDecimalCommaLocale(const ScopedDecimalCommaLocale&) = delete;
    ScopedDecimalCommaLocale& operator=(const ScopedDecimalCommaLocale&) = delete;

    bool active() const { return !name_.empty(); }
    const std::string& name() const { return name_; }

  private:
    std::string before_;
    std::string name_;
};

#define REQUIRE_DECIMAL_COMMA_LOCALE(locale)                                         \
    do {                                                                             \
        if (!(locale).active())                                                      \
            GTEST_SKIP() << "no locale with a decimal comma is generated here "      \
                            "(scripts/setup generates de_DE.UTF-8)";                 \
    } while (0)
