#pragma once
// The cover picker sheet: the twelve presets with the current one ticked, "Remove" while a cover is set,
// and "Choose photo": the file dialog (a request that the sheet, or a test, answers through
// finishFileDialog), then the reading and shrinking on a worker thread. The sheet closes with `chosen`;
// a cancelled dialog changes nothing, a file that cannot be used shows a toast while the sheet is open.

#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>

namespace elmaro {

class AppServices;

class CoverSheetViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString current READ current WRITE setCurrent NOTIFY changed)
    // Whether the sheet is showing: toasts and results after the dialog need it.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY changed)
    // {key, label, value, ticked} per preset, in order.
    Q_PROPERTY(QVariantList presets READ presets NOTIFY changed)
    Q_PROPERTY(bool removeShown READ removeShown NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit CoverSheetViewModel(QObject* parent = nullptr);
    // For tests.
    CoverSheetViewModel(AppServices& services, QObject* parent = nullptr);

    QString current() const { return current_; }
    void setCurrent(const QString& v);
    bool shown() const { return shown_; }
    void setShown(bool on);
    QVariantList presets() const;
    bool removeShown() const { return !current_.isEmpty(); }
    bool busy() const { return busy_; }

    Q_INVOKABLE void pickPreset(const QString& key);
    Q_INVOKABLE void remove();
    Q_INVOKABLE void choosePhoto();
    // The dialog's answer: the chosen file, or an empty URL when it was closed without one.
    Q_INVOKABLE void finishFileDialog(int request, const QUrl& file);

    [[nodiscard]] QCoro::Task<> _choosePhoto();
    // Reads and shrinks a picked file; none for any failure (unreadable, past a cap, no raster picture).
    static std::optional<QString> pickCoverPhoto(const QString& path);

    static inline const QString unusable = QStringLiteral("Could not use that picture.");
    static inline const QStringList filters{
        QStringLiteral("Pictures (*.jpg *.jpeg *.png *.webp *.gif *.bmp *.tif *.tiff)")};

signals:
    void changed();
    void busyChanged();
    void chosen(const QString& value);
    void openFileRequested(int request, const QStringList& filters);
    void fileDialogFinished(int request);

private:
    AppServices* services() const;

    AppServices* services_ = nullptr;
    QString current_;
    bool shown_ = false;
    bool busy_ = false;
    int nextRequest_ = 1;
    QHash<int, std::optional<QUrl>> answers_;
};

} // namespace elmaro
