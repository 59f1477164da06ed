#include "data/local/record_stamp.h"

#include "core/utils/stamp_form.h"

namespace elmaro {

namespace {

constexpr std::size_t kFormLength = stampform::kLength;

// The word of a stamp in the app's own form: its packed number above the low bit, which a plain word leaves
// clear; zero for any other text.
template <class At> std::uint64_t packedOf(std::size_t length, At at) { return stampform::pack(length, at) << 1; }

} // namespace

RecordStamp::RecordStamp(const QString& text) {
    if (text.isEmpty()) return;
    const QChar* chars = text.constData();
    const std::uint64_t packed =
        packedOf(static_cast<std::size_t>(text.size()), [chars](std::size_t i) { return chars[i].unicode(); });
    word_ = packed ? TaggedText::plain(packed) : TaggedText::holding(text);
}

RecordStamp RecordStamp::fromUtf8(std::string_view utf8) {
    RecordStamp stamp;
    if (utf8.empty()) return stamp;
    // A byte of a longer UTF-8 sequence is never a digit or a separator, so the bytes are read as characters.
    const char* bytes = utf8.data();
    const std::uint64_t packed =
        packedOf(utf8.size(), [bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); });
    stamp.word_ = packed ? TaggedText::plain(packed)
                         : TaggedText::holding(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    return stamp;
}

void RecordStamp::write(char* out) const noexcept { stampform::write(word_.word() >> 1, out); }

QString RecordStamp::toString() const {
    if (word_.isEmpty()) return {};
    if (word_.isHeld()) return word_.held();
    char text[kFormLength];
    write(text);
    return QString::fromLatin1(text, static_cast<qsizetype>(kFormLength));
}

QByteArray RecordStamp::toUtf8() const {
    if (word_.isEmpty()) return {};
    if (word_.isHeld()) return word_.held().toUtf8();
    QByteArray out(static_cast<qsizetype>(kFormLength), Qt::Uninitialized);
    write(out.data());
    return out;
}

std::string RecordStamp::toStdString() const {
    if (word_.isEmpty()) return {};
    if (word_.isHeld()) return word_.held().toStdString();
    std::string out(kFormLength, '\0');
    write(out.data());
    return out;
}

std::string_view RecordStamp::utf8(QByteArray& spare) const {
    if (word_.isEmpty()) return {};
    if (word_.isHeld()) {
        spare = word_.held().toUtf8();
    } else {
        spare.resize(static_cast<qsizetype>(kFormLength));
        write(spare.data());
    }
    return {spare.constData(), static_cast<std::size_t>(spare.size())};
}

bool operator==(const RecordStamp& a, const QString& b) noexcept {
    if (a.word_.isEmpty()) return b.isEmpty();
    if (a.word_.isHeld()) return a.word_.held() == b;
    if (b.size() != static_cast<qsizetype>(kFormLength)) return false;
    char text[kFormLength];
    a.write(text);
    return b == QLatin1String(text, static_cast<qsizetype>(kFormLength));
}

} // namespace elmaro
