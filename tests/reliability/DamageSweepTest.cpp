// A directory file and a safe file, each with every byte flipped in turn (all bits, and
// the lowest bit) and cut at every length. The readers never crash or hang: a damaged
// check block is refused with "Decryption key incorrect: ", a file shorter than the
// check block raises the input/output error, and damage in the body gives text that
// reads or a damaged line reported by its number, since the format has no checksum.

#include <chrono>
#include <functional>
#include <iostream>

#include "tests/reliability/ReliabilitySupport.h"

namespace {

struct TDamaged {
  std::string description;
  std::string bytes;
  bool header;  // the check block is damaged
  bool short_;  // shorter than the check block
};

std::vector<TDamaged> DamagedCopies(const std::string& good) {
  std::vector<TDamaged> copies;
  for (std::size_t at = 0; at < good.size(); ++at) {
    for (const unsigned char mask : {0xFF, 0x01}) {
      std::string bytes = good;
      bytes[at] = static_cast<char>(bytes[at] ^ mask);
      copies.push_back({"byte " + std::to_string(at) + " xor " + std::to_string(mask),
                        std::move(bytes), at < 32, false});
    }
  }
  for (std::size_t length = 0; length < good.size(); ++length) {
    copies.push_back(
        {"cut at " + std::to_string(length), good.substr(0, length), length < 32, length < 32});
  }
  return copies;
}

// The outcome of one reading: how it ended and what it kept.
struct TReading {
  bool raised = false;
  std::string error;
  char flag = '?';
  std::string status;
  std::size_t kept = 0;
  bool untouched = false;  // the caller's array as it was handed in
};

constexpr auto kMostTime = std::chrono::seconds(2);

class DamageSweepTest : public TReliabilityTest {
 protected:
  // Reads every damaged copy and checks the outcome; returns the number of copies read.
  std::size_t Sweep(const std::string& name, const std::string& good,
                    const std::function<TReading(const std::string&)>& read,
                    const std::string& nothingFound) {
    const std::string path = Path(name);
    std::size_t tried = 0;
    std::size_t failures = 0;
    for (const TDamaged& copy : DamagedCopies(good)) {
      WriteFileBytes(path, copy.bytes);
      const auto start = std::chrono::steady_clock::now();
      const TReading reading = read(path);
      const auto spent = std::chrono::steady_clock::now() - start;
      ++tried;
      Printed(reading.error);
      Printed(reading.status);
      std::string wrong;
      if (spent > kMostTime) wrong = "took too long";
      if (copy.short_) {
        if (!reading.raised || reading.error.find(path) == std::string::npos) {
          wrong = "raised no input/output error naming the file";
        } else if (!reading.untouched) {
          wrong = "changed the caller's array";
        }
      } else if (reading.raised) {
        wrong = "raised an error";
      } else if (copy.header) {
        if (reading.flag != '1' || reading.status != "Decryption key incorrect: " + name) {
          wrong = "was not refused by its check block";
        } else if (!reading.untouched) {
          wrong = "changed the caller's array";
        }
      } else if (reading.flag == '1' && reading.status != nothingFound &&
                 reading.status.rfind("Damaged line ", 0) != 0) {
        wrong = "failed with an unexpected status";
      } else if (reading.flag != '0' && reading.flag != '1') {
        wrong = "gave no status";
      }
      if (!wrong.empty()) {
        ADD_FAILURE() << name << ", " << copy.description << ": " << wrong;
        if (++failures == 10) break;
      }
    }
    return tried;
  }
};

TReading ReadDirectory(const std::string& path) {
  TReading reading;
  QUILLMARKSARRAY safes(1);
  safes[0].SafeName = std::string("untouched");
  try {
    ReadSafesFile(path, reading.flag, reading.status, safes);
  } catch (const EInOutError& error) {
    reading.raised = true;
    reading.error = error.what();
  }
  reading.untouched = safes.size() == 1 && safes[0].SafeName == std::string("untouched");
  reading.kept = safes.size();
  return reading;
}

TReading ReadSafe(const std::string& path, bool sort) {
  TReading reading;
  SAFEINFOARRAY accounts;
  try {
    ReadSafeFile(path, reading.flag, reading.status, accounts, sort);
  } catch (const EInOutError& error) {
    reading.raised = true;
    reading.error = error.what();
  }
  // The safe reader starts from an empty array; a refused file leaves it empty.
  reading.untouched = accounts.empty();
  reading.kept = accounts.size();
  return reading;
}

TEST_F(DamageSweepTest, DamagedDirectoryFiles) {
  WriteSafesFile(Path("good.DAT"), SampleSafes());
  const std::string good = ReadFileBytes(Path("good.DAT"));
  const std::size_t tried = Sweep("QMKSAFES.DAT", good, ReadDirectory, "No safes files found!");
  std::cout << "[ damaged  ] " << tried << " damaged directory files read" << std::endl;
}

TEST_F(DamageSweepTest, DamagedSafeFilesReadInFileOrderAndSorted) {
  WriteSafeFile(Path("good.DAT"), SampleAccounts());
  const std::string good = ReadFileBytes(Path("good.DAT"));
  std::size_t tried = 0;
  for (const bool sort : {false, true}) {
    SCOPED_TRACE(sort ? "sorted" : "in file order");
    tried += Sweep(
        "QMKAAAAA.DAT", good, [sort](const std::string& path) { return ReadSafe(path, sort); },
        "No safe information found!");
  }
  std::cout << "[ damaged  ] " << tried << " damaged safe files read" << std::endl;
}

}  // namespace
