#pragma once

#include <cstdlib>
#include <memory>

namespace qlx {

// Replies and errors that xcb hands out are malloc'ed and freed by the caller.
struct TXcbFree {
  void operator()(void* AReply) const { std::free(AReply); }
};

template <class T>
using TXcbReply = std::unique_ptr<T, TXcbFree>;

}  // namespace qlx
