// IPoolable: the two hooks an item of a Pool hears when it is handed out and taken back.
// Relies on nothing.
#pragma once

namespace aerolune {

class IPoolable {
 public:
  virtual ~IPoolable() = default;
  // The item is being handed out.
  virtual void OnRemoveFromPool() = 0;
  // The item has been taken back.
  virtual void OnAddToPool() = 0;
};

}  // namespace aerolune
