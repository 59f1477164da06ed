/*
 * Each store operation builds one QtKeychain job, and run() starts it and suspends the coroutine
 * until it finishes. The finished job comes back to the operation, which reads its error code and
 * either returns or raises a SecureStoreError through fail().
 */
#include "core/auth/keychain_store.h"

#include "core/auth/secure_store_error.h"

#include <QCoroSignal>
#include <QStringDecoder>
#include <memory>
#include <qt6keychain/keychain.h>

namespace elmaro {

namespace {

// Runs the job to its end; the job is deleted with the returned handle.
template <typename Job> QCoro::Task<std::unique_ptr<Job>> run(std::unique_ptr<Job> job, QString key) {
    // The unique_ptr owns the job; self-deletion would free it a second time.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    // The wait is set up before start(), so a job that ends early is not missed.
    auto finished = qCoro(job.get(), &QKeychain::Job::finished);
    job->start();
    co_await finished;
    co_return job;
}

// Both access-denied codes become locked, every other error failed. The step completes the
// sentence, as in "could not read an entry".
[[noreturn]] void fail(const char* step, const QKeychain::Job& job) {
    // The Secret Service reports a dismissed unlock prompt, or a collection left locked, as access denied.
    const bool locked =
        job.error() == QKeychain::AccessDeniedByUser || job.error() == QKeychain::AccessDenied;
    throw SecureStoreError(std::string("The credential store could not ") + step + ": " +
                               job.errorString().toStdString(),
                           locked ? SecureStoreError::Reason::locked : SecureStoreError::Reason::failed);
}

} // namespace

KeychainStore::KeychainStore(QString service) : service_(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainStore::read(QString key) {
    auto running = run(std::make_unique<QKeychain::ReadPasswordJob>(service_), key);
    const auto job = co_await running;
    if (job->error() == QKeychain::EntryNotFound) co_return std::nullopt;
    if (job->error() != QKeychain::NoError) fail("read an entry", *job);
    // Stateless makes a character cut off at the end of the data an error instead of input held
    // for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding happens on this conversion to QString, so hasError() means something only after it.
    QString text = utf8(job->binaryData());
    if (utf8.hasError())
        throw SecureStoreError("A credential store entry holds no text.",
                               SecureStoreError::Reason::malformed);
    co_return text;
}

QCoro::Task<> KeychainStore::write(QString key, QString value) {
    auto job = std::make_unique<QKeychain::WritePasswordJob>(service_);
    job->setTextData(value);
    auto running = run(std::move(job), key);
    const auto done = co_await running;
    if (done->error() != QKeychain::NoError) fail("write an entry", *done);
}

QCoro::Task<> KeychainStore::remove(QString key) {
    auto running = run(std::make_unique<QKeychain::DeletePasswordJob>(service_), key);
    const auto job = co_await running;
    // A missing entry is already the wanted result, so deleting twice succeeds.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        fail("delete an entry", *job);
}

} // namespace elmaro
