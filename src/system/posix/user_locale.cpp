// The user's locale from the C library, each value from the category POSIX gives it: the day
// names from LC_TIME, the decimal separator from LC_NUMERIC, whatever the other categories say.
// C and POSIX give "." and no day names of their own (the fallbacks apply).

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <string>

#include "system/posix/code_page.hpp"
#include "system/system.hpp"

namespace rozuduzod::system {
namespace {

// glibc numbers the abbreviated day names from Sunday, as the weekday index does.
constexpr std::array<nl_item, 7> kAbbreviatedDayItems = {ABDAY_1, ABDAY_2, ABDAY_3, ABDAY_4,
                                                         ABDAY_5, ABDAY_6, ABDAY_7};

// The locale the environment names for a category, as the C library looks it up: LC_ALL, then
// the category's own variable, then LANG, an empty one counting as unset.
std::string NameFromEnvironment(const char* category_variable) {
    for (const char* variable : {"LC_ALL", category_variable, "LANG"}) {
        const char* const value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "C";
}

// One category of the named locale, with its character set (LC_CTYPE of the same locale), in
// which the category's texts are written.
class CategoryLocale {
  public:
    CategoryLocale(int category_mask, const std::string& name)
        : handle_(newlocale(category_mask | LC_CTYPE_MASK, name.c_str(), nullptr)) {}
    ~CategoryLocale() {
        if (handle_ != nullptr) {
            freelocale(handle_);
        }
    }
    CategoryLocale(const CategoryLocale&) = delete;
    CategoryLocale& operator=(const CategoryLocale&) = delete;

    // False when the locale is not there (not generated on this machine) or memory ran short.
    bool Loaded() const { return handle_ != nullptr; }
    const char* Text(nl_item item) const { return nl_langinfo_l(item, handle_); }

  private:
    locale_t handle_;
};

// The decimal separator and the day names of the category's locale, or none of them when it
// cannot be loaded; then `unavailable` names it, unless an earlier one is named already.
void ReadCategory(const char* category_variable, int category_mask, UserLocaleTexts& texts,
                  void (*read)(const CategoryLocale&, const posix::ToUtf8&, UserLocaleTexts&)) {
    const std::string name = NameFromEnvironment(category_variable);
    // The C library's own locale has nothing to load, and no values of its own to give.
    if (name == "C" || name == "POSIX") {
        return;
    }
    const CategoryLocale locale(category_mask, name);
    if (!locale.Loaded()) {
        if (!texts.unavailable) {
            texts.unavailable = name;
        }
        return;
    }
    const posix::ToUtf8 from_locale(locale.Text(CODESET));
    read(locale, from_locale, texts);
}

void ReadTimeTexts(const CategoryLocale& locale, const posix::ToUtf8& from_locale,
                   UserLocaleTexts& texts) {
    for (size_t day = 0; day < kAbbreviatedDayItems.size(); ++day) {
        texts.abbreviated_day_names[day] =
            posix::DayNameInUtf8(locale.Text(kAbbreviatedDayItems[day]), from_locale)
                .value_or(std::string());
    }
}

void ReadNumericTexts(const CategoryLocale& locale, const posix::ToUtf8& from_locale,
                      UserLocaleTexts& texts) {
    texts.decimal_separator = from_locale.Convert(locale.Text(RADIXCHAR)).value_or(std::string());
}

}  // namespace

UserLocaleTexts ReadUserLocale() {
    UserLocaleTexts texts;
    ReadCategory("LC_TIME", LC_TIME_MASK, texts, ReadTimeTexts);
    ReadCategory("LC_NUMERIC", LC_NUMERIC_MASK, texts, ReadNumericTexts);
    return texts;
}

}  // namespace rozuduzod::system
