// The commands that change the document's page list. They select no tab:
// they make their page current and re-synchronise the time line.
#pragma once

#include "app/edit/quillane_command.h"
#include "document/document.h"

namespace quillane {

// An empty page after the command's page, which becomes the command's page.
class InsertNewPageCommand : public QuillaneCommand {
public:
    explicit InsertNewPageCommand(EditTarget& frame);
    bool Do() override;
    bool Undo() override;
};

// The page's content moves into the command and back. A document keeps at
// least one page: deleting its only page is refused.
class DeletePageCommand : public QuillaneCommand {
public:
    explicit DeletePageCommand(EditTarget& frame);
    bool Do() override;
    bool Undo() override;

private:
    Page held_;
};

} // namespace quillane
