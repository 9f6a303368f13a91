// A layer that shows one page over the whole window: for windows that hold a single page (the
// previews and measurements of the pages).
#pragma once

#include <utility>

#include "ui/widget.h"

namespace zelto::ui {

template <class Page>
class PageLayer : public Layer {
 public:
  template <class... Args>
  explicit PageLayer(Args&&... args) : page_(add<Page>(std::forward<Args>(args)...)) {}
  Page& page() { return page_; }

 protected:
  void boundsChanged() override { page_.setBounds(bounds()); }

 private:
  Page& page_;
};

}  // namespace zelto::ui
