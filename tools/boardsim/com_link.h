#pragma once
// The symbolic link COM<n> in a program folder that makes a device the
// program's COM port n.

#include <string>

namespace vantrel::boardsim {

class ComLink {
 public:
  // Links folder/COM<number> to `device`. A link left behind by an earlier
  // simulator (one to a pseudo-terminal that is gone) is replaced; anything
  // else at that name is left alone and std::runtime_error explains why.
  ComLink(const std::string& folder, int number, const std::string& device);
  // Removes the link, unless it has been changed to point elsewhere.
  ~ComLink();
  ComLink(const ComLink&) = delete;
  ComLink& operator=(const ComLink&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::string device_;
};

}  // namespace vantrel::boardsim
