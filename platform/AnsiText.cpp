// Windows-1252 conversion at the edge between the GUI and the stored texts. The code
// page's table comes from Qt's converter once; every byte has a character, so any
// stored text survives a round trip through QString.

#include "platform/AnsiText.h"

#include <QHash>
#include <QStringDecoder>
#include <array>
#include <stdexcept>

namespace {

struct TCodePage {
  std::array<char16_t, 256> toUnicode{};
  QHash<char16_t, unsigned char> toByte;
};

const TCodePage& Windows1252() {
  static const TCodePage codePage = [] {
    QStringDecoder decoder("windows-1252");
    if (!decoder.isValid()) throw std::runtime_error("Windows-1252 conversion is not available");
    TCodePage table;
    for (int byte = 0; byte < 256; ++byte) {
      const char c = static_cast<char>(byte);
      const QString decoded = decoder.decode(QByteArrayView(&c, 1));
      // The five positions that the code page leaves open decode to the control
      // character of the same code, so those bytes stay as they are, too.
      const char16_t unit = decoded.size() == 1 && !decoder.hasError()
                                ? decoded.front().unicode()
                                : static_cast<char16_t>(byte);
      table.toUnicode[static_cast<std::size_t>(byte)] = unit;
      table.toByte.insert(unit, static_cast<unsigned char>(byte));
      decoder.resetState();
    }
    return table;
  }();
  return codePage;
}

}  // namespace

void AnsiToUtf16(std::string_view bytes, char16_t* out) {
  const auto& table = Windows1252().toUnicode;
  for (const char c : bytes) *out++ = table[static_cast<unsigned char>(c)];
}

QString AnsiToQString(const std::string& bytes) {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  AnsiToUtf16(bytes, reinterpret_cast<char16_t*>(text.data()));
  return text;
}

std::string QStringToAnsi(const QString& text) {
  const TCodePage& codePage = Windows1252();
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (const QChar c : text) {
    const auto found = codePage.toByte.constFind(c.unicode());
    if (found == codePage.toByte.constEnd()) {
      throw std::invalid_argument("Text holds a character that Windows-1252 cannot store");
    }
    bytes.push_back(static_cast<char>(found.value()));
  }
  return bytes;
}

std::optional<QChar> FirstNonAnsiChar(const QString& text) {
  const TCodePage& codePage = Windows1252();
  for (const QChar c : text) {
    if (!codePage.toByte.contains(c.unicode())) return c;
  }
  return std::nullopt;
}
