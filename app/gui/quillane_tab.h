// One notebook page of the main window, holding its own page view.
#pragma once

#include <wx/panel.h>

class wxNotebook;

namespace quillane {

class PageView;
class PageViewHost;

class QuillaneTab : public wxPanel {
public:
    QuillaneTab(wxNotebook* parent, PageViewHost& host);

    PageView* getPageView() const { return pageView_; }

private:
    PageView* pageView_;
};

} // namespace quillane
