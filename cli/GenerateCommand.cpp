// generate: passwords drawn by the account dialog's generator, one a line on standard
// output; their strength on standard error.

#include "cli/GenerateCommand.h"

#include <QByteArray>
#include <QString>
#include <cmath>
#include <iostream>

#include "crypto/Wipe.h"
#include "state/SecretWipe.h"

namespace {

// Shared by the range check in Count and the usage text of --count, so the two state the same
// bound.
constexpr int kMaxCount = 10000;

// Without --count this gives 1, so plain generate writes a single password.
int Count(const TArguments& arguments) {
  return arguments.WholeNumber("count", 1, kMaxCount).value_or(1);
}

// Both calls are made only for the usage errors they can throw, and their results are dropped.
// RunGenerate reads the same options again for their values.
void CheckGenerateArguments(const TArguments& arguments) {
  GeneratorOptionsFromArguments(arguments);
  Count(arguments);
}

// Writes the password and a line end, leaving no copy of it behind.
void WriteLine(QString& password) {
  QByteArray bytes = password.toUtf8();
  // From here the UTF-8 bytes are the copy that must be wiped, which happens as soon as they are
  // written.
  WipeText(password);
  bytes.append('\n');
  // The length is passed along, so the write does not depend on a terminating zero. The line end
  // is already among the bytes.
  std::cout.write(bytes.constData(), bytes.size());
  WipeBytes(bytes.data(), 0, static_cast<std::size_t>(bytes.size()));
}

int RunGenerate(TCliContext&, const TArguments& arguments) {
  const TGeneratorOptions options = GeneratorOptionsFromArguments(arguments);
  const TPasswordGenerator generator(options);
  const int count = Count(arguments);
  for (int i = 0; i < count; ++i) {
    QString password = generator.Generate();
    WriteLine(password);
  }
  // Output may still sit in the stream's buffer, and a full disk shows only when it is written
  // out. Without the flush before the test, lost passwords could end in exit status 0.
  std::cout.flush();
  if (!std::cout) throw Failure("The passwords could not be written to standard output.");
  std::cerr << StrengthLine(options) << "\n";
  return kExitSuccess;
}

}  // namespace

std::vector<TOptionSpec> GeneratorOptionSpecs() {
  return {{"length", "N",
           "Passwords of N characters, " + std::to_string(kGeneratorMinLength) + " to " +
               std::to_string(GeneratorMaxLength()) + " (default " +
               std::to_string(kGeneratorDefaultLength) + ")."},
          {"no-lower", "", "No lower-case letters a-z."},
          {"no-upper", "", "No upper-case letters A-Z."},
          {"no-digits", "", "No digits 0-9."},
          {"no-symbols", "", "No symbols (the printable ASCII punctuation but ~ and |)."},
          {"no-lookalikes", "", "Leaves out the look-alikes l I 1 O 0."}};
}

TGeneratorOptions GeneratorOptionsFromArguments(const TArguments& arguments) {
  TGeneratorOptions options;
  options.Length = arguments.WholeNumber("length", kGeneratorMinLength, GeneratorMaxLength())
                       .value_or(kGeneratorDefaultLength);
  // Pairs each switch with the bit that it clears in Classes. With --no-digits and --no-symbols,
  // the bits gcDigits and gcSymbols go and the letters stay.
  const std::pair<const char*, TGeneratorClass> switches[] = {{"no-lower", gcLower},
                                                              {"no-upper", gcUpper},
                                                              {"no-digits", gcDigits},
                                                              {"no-symbols", gcSymbols}};
  for (const auto& [option, cls] : switches) {
    if (arguments.Has(option)) options.Classes &= ~static_cast<unsigned>(cls);
  }
  options.LeaveOutLookAlikes = arguments.Has("no-lookalikes");
  // Each switch is fine by itself; only the combination can leave nothing to draw from, so the
  // test comes after all of them are applied.
  if (GeneratorOptionsProblem(options) == TGeneratorProblem::NoClass) {
    throw UsageError("--no-lower, --no-upper, --no-digits and --no-symbols leave no characters");
  }
  return options;
}

std::string StrengthLine(const TGeneratorOptions& options) {
  // Rounded to the nearest whole bit: 129.6 is told as 130.
  return std::to_string(std::lround(GeneratorStrengthBits(options))) +
         " bits of entropy per password (log2 of the number of passwords these options give)";
}

TCommand GenerateCommand() {
  // The usage line and the option list are both built from this vector, so --count has to be added
  // before OptionsUsage reads it.
  std::vector<TOptionSpec> options = GeneratorOptionSpecs();
  options.push_back(
      {"count", "K",
       "K passwords, one a line (1 to " + std::to_string(kMaxCount) + "; default 1)."});
  TCommand command{"generate",
                   OptionsUsage(options),
                   "Writes new passwords, drawn as the account dialog's Generate button draws "
                   "them: from the kernel's random source, every character one the account "
                   "rules keep, at least one of each class left on, every such password "
                   "equally likely. Their strength goes to standard error. Reads no data file.",
                   0,
                   0,
                   options,
                   false,
                   RunGenerate,
                   CheckGenerateArguments};
  command.usesDataFolder = false;
  return command;
}
