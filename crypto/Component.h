#pragma once

#include <algorithm>
#include <vector>

// Base of every component: an optional owner destroys the components it owns,
// in the reverse order of their creation, when it is destroyed itself.
class TComponent {
 public:
  explicit TComponent(TComponent* owner = nullptr) : owner_(owner) {
    if (owner_ != nullptr) owner_->components_.push_back(this);
  }
  virtual ~TComponent() {
    while (!components_.empty()) {
      TComponent* last = components_.back();
      components_.pop_back();
      last->owner_ = nullptr;
      delete last;
    }
    if (owner_ != nullptr) {
      auto& siblings = owner_->components_;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
  }
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }

 private:
  TComponent* owner_;
  std::vector<TComponent*> components_;
};
