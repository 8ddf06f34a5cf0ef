#pragma once

#include <QMenu>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;

namespace fondix::platform {

// A menu whose items are known by command number, like a window's system menu.
class CMenu {
public:
    explicit CMenu(QMenu* menu);

    // Appends a separator (MF_SEPARATOR) or an item with its id and text; MF_GRAYED and
    // MF_CHECKED may be given with an item.
    bool AppendMenu(unsigned flags, unsigned id = 0, const QString& text = {});
    // MF_CHECKED or MF_UNCHECKED on the item id; gives its previous state, or ~0u when there
    // is no such item. Only a checked item shows a mark; the others show none, not an empty box.
    unsigned CheckMenuItem(unsigned id, unsigned check);
    // MF_GRAYED or MF_ENABLED on the item id; gives its previous state, or ~0u.
    unsigned EnableMenuItem(unsigned id, unsigned enable);
    // MF_CHECKED and MF_GRAYED bits of the item id, or ~0u.
    unsigned GetMenuState(unsigned id) const;
    int GetMenuItemCount() const;
    QString GetMenuText(unsigned id) const;

    QMenu* Menu() const { return Items.data(); }

    // Called with the item's id when the user chooses it.
    std::function<void(unsigned id)> OnChoose;

private:
    QAction* FindItem(unsigned id) const;
    static void SetMark(QAction* action, bool checked);

    QPointer<QMenu> Items;
};

} // namespace fondix::platform
