#pragma once
// A few threads for work the main thread should not wait for (decoding
// pictures, giving their pixels back). Posted work runs in order of posting on
// whichever worker is free; it must not touch scene objects. The threads start
// with the first post and finish what was posted before the process ends; work
// posted after that (by statics torn down late) runs at once.
#include <functional>

namespace engine {

class BackgroundWorkers {
 public:
  static void Post(std::function<void()> work);
  // Workers there are (or would be) at most: one less than the machine's
  // cores, at least one, at most four.
  static int32_t Count();
};

}  // namespace engine
