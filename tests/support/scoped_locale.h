#pragma once

// Runs a scope under a named locale: the C library's (setlocale) and Qt's default locale, as a
// user of that language has them. The previous locales come back at the end of the scope.
// available() is false when the machine has no such compiled locale (build.sh test makes the
// Turkish and German ones).

#include <QLocale>
#include <QString>

#include <clocale>
#include <string>

class ScopedLocale {
public:
    explicit ScopedLocale(const char* name)
        : oldC_(std::setlocale(LC_ALL, nullptr)), oldQt_(QLocale()) {
        available_ = std::setlocale(LC_ALL, name) != nullptr;
        if (available_)
            QLocale::setDefault(QLocale(QString::fromLatin1(name).section('.', 0, 0)));
    }
    ~ScopedLocale() {
        std::setlocale(LC_ALL, oldC_.c_str());
        QLocale::setDefault(oldQt_);
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    bool available() const { return available_; }

private:
    std::string oldC_;
    QLocale oldQt_;
    bool available_ = false;
};
