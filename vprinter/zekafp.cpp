#include "vprinter/zekafp.h"

namespace vprinter {

namespace {

class ZekaFP : public platform::Dispatch {
 public:
  explicit ZekaFP(std::string folder) : folder_(std::move(folder)) {}
  bool Invoke(const std::string& member, platform::InvokeKind, std::vector<platform::Variant>&,
              platform::Variant&, std::string& error) override {
    error = "unknown member " + member;
    return false;
  }

 private:
  std::string folder_;
};

}  // namespace

std::shared_ptr<platform::Dispatch> CreateZekaFP(const std::string& stateFolder) {
  return std::make_shared<ZekaFP>(stateFolder);
}

}  // namespace vprinter
