#pragma once
// A page's view model as a test opens it: made as QML makes it, then started at once over the fixture's
// services, as QML starts it once the page is complete.

#include "features/navigation/page_view_model.h"

namespace elmaro::test {

template <class Page> class StartedPage : public Page {
public:
    StartedPage(AppServices& services, UiServices& ui) { this->startWith(services, &ui); }
};

} // namespace elmaro::test
