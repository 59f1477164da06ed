#pragma once
// The application object whose event dispatch hands escaping exceptions to the error reporter instead of
// letting them unwind through Qt. Use as ReportingApplication<QGuiApplication>.

#include "core/errors/error_reporter.h"

#include <QEvent>
#include <QPointer>

namespace elmaro {

template <typename App> class ReportingApplication : public App {
public:
    using App::App;

    void setErrorReporter(ErrorReporter* reporter) { reporter_ = reporter; }

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return App::notify(receiver, event);
        } catch (...) {
            if (reporter_) reporter_->reportException(std::current_exception());
            return false;
        }
    }

private:
    QPointer<ErrorReporter> reporter_;
};

} // namespace elmaro
