/*
 * Writes and reads CSV text. AppendCsvRecord builds one output line in the caller's buffer, while
 * ParseCsv hands a whole text to a TCsvReader that walks it once, front to back. Position and line
 * number are the state its methods share: each field method leaves the position on the comma, line
 * end or text end behind its field, and ReadRecord relies on that.
 */
#include "cli/Csv.h"

#include "cli/CommandTypes.h"

void AppendCsvRecord(TSecureText& out, const std::vector<TSecureText>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    out += '"';
    const TSecureText& field = fields[i];
    std::size_t start = 0;
    // Each round copies up to and including a quote, then adds a second one: a"b goes out as
    // "a""b".
    for (std::size_t quote; (quote = field.find('"', start)) != TSecureText::npos;
         start = quote + 1) {
      out.append(field, start, quote + 1 - start);
      out += '"';
    }
    out.append(field, start);
    out += '"';
  }
  out += '\n';
}

namespace {

// Reads the records of a text character by character, counting its lines.
class TCsvReader {
 public:
  explicit TCsvReader(const QString& text) : text_(text) {}

  std::vector<TCsvRecord> Records() {
    std::vector<TCsvRecord> records;
    while (at_ < text_.size()) {
      // The line is noted before reading, since a quoted field may carry the record over several
      // lines.
      TCsvRecord record{line_, {}};
      ReadRecord(record);
      // A blank line reads as one empty field and is dropped; a line with just a comma has two and
      // stays.
      const bool emptyLine = record.fields.size() == 1 && record.fields.front().isEmpty();
      if (!emptyLine) records.push_back(std::move(record));
    }
    return records;
  }

 private:
  bool AtEnd() const { return at_ >= text_.size(); }
  QChar Peek() const { return text_[at_]; }

  // Consumes a line end (CR LF, LF or CR) if one stands here.
  bool TakeLineEnd() {
    if (AtEnd()) return false;
    if (Peek() == QLatin1Char('\r')) {
      ++at_;
      // CR LF is taken as a pair, so it counts as one line.
      if (!AtEnd() && Peek() == QLatin1Char('\n')) ++at_;
    } else if (Peek() == QLatin1Char('\n')) {
      ++at_;
    } else {
      return false;
    }
    ++line_;
    return true;
  }

  void ReadRecord(TCsvRecord& record) {
    for (;;) {
      record.fields.push_back(Peek() == QLatin1Char('"') ? QuotedField(record.line) : PlainField());
      if (AtEnd() || TakeLineEnd()) return;
      ++at_;  // the comma
      // A comma that ends the text still opens a field: "a," gives "a" and an empty one. Without
      // this, Peek would read past the end.
      if (AtEnd()) {
        record.fields.emplace_back();
        return;
      }
    }
  }

  QString PlainField() {
    const qsizetype start = at_;
    while (!AtEnd() && Peek() != QLatin1Char(',') && Peek() != QLatin1Char('\r') &&
           Peek() != QLatin1Char('\n')) {
      if (Peek() == QLatin1Char('"')) Fail(line_, "a quote in a field that is not quoted");
      ++at_;
    }
    return text_.mid(start, at_ - start);
  }

  QString QuotedField(std::size_t recordLine) {
    QString field;
    ++at_;  // the opening quote
    for (;;) {
      // Names the record's first line, because by now line_ has run on to the end of the text.
      if (AtEnd()) Fail(recordLine, "a quoted field is not closed");
      const QChar c = Peek();
      if (c == QLatin1Char('"')) {
        ++at_;
        if (!AtEnd() && Peek() == QLatin1Char('"')) {
          field += c;
          ++at_;
          continue;
        }
        if (!AtEnd() && Peek() != QLatin1Char(',') && Peek() != QLatin1Char('\r') &&
            Peek() != QLatin1Char('\n')) {
          Fail(line_, "a quote inside a quoted field that is not doubled");
        }
        return field;
      }
      if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
        // The break is copied as it stands, CR LF included; TakeLineEnd only moves on and keeps
        // the count right.
        const qsizetype start = at_;
        TakeLineEnd();
        field += text_.mid(start, at_ - start);
        continue;
      }
      field += c;
      ++at_;
    }
  }

  [[noreturn]] static void Fail(std::size_t line, const std::string& what) {
    throw Failure("line " + std::to_string(line) + ": " + what + ".");
  }

  const QString& text_;
  qsizetype at_ = 0;
  std::size_t line_ = 1;
};

}  // namespace

std::vector<TCsvRecord> ParseCsv(const QString& text) {
  return TCsvReader(text).Records();
}
