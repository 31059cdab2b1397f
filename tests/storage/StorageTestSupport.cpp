#include "StorageTestSupport.h"

#include "ReferenceContainer.h"
#include "storage/QuillmarkFileAccessU.h"

std::string PlainTextOf(const std::string& path) {
  const auto text = reference::Decrypt(ReadFileBytes(path), ContainerPassphrase());
  EXPECT_TRUE(text.has_value()) << path << " has not the check block of ContainerPassphrase";
  return text.value_or(std::string());
}

void WriteReferenceContainer(const std::string& path, const std::string& text) {
  WriteFileBytes(path, reference::Encrypt(text, ContainerPassphrase()));
}
