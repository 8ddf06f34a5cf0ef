/*
 * Wraps a QMenu so that its items are reached by command id. AppendMenu stores the id in the
 * action's data, FindItem searches for it there, and the state methods work through FindItem.
 * Items becomes null when the QMenu is destroyed; the methods then report failure, no item or an
 * empty result.
 */
#include "menu.h"

#include "framework_ids.h"

#include <QAction>
#include <QMenu>

namespace fondix::platform {

CMenu::CMenu(QMenu* menu) : Items(menu) {}

void CMenu::SetMark(QAction* action, bool checked) {
    // A checkable item is drawn with a box, ticked or empty: only a marked item is checkable,
    // so that the other items look like the commands they are.
    action->setCheckable(checked);
    action->setChecked(checked);
}

bool CMenu::AppendMenu(unsigned flags, unsigned id, const QString& text) {
    if (!Items) {
        return false;
    }
    if ((flags & MF_SEPARATOR) != 0) {
        Items->addSeparator();
        return true;
    }
    QAction* action = Items->addAction(text);
    action->setData(id);
    SetMark(action, (flags & MF_CHECKED) != 0);
    action->setEnabled((flags & MF_GRAYED) == 0);
    // The lambda holds this, so the CMenu must stay in place as long as the QMenu can trigger.
    // Using Items as context drops the connection with the menu.
    QObject::connect(action, &QAction::triggered, Items, [this, id, action](bool checked) {
        // The check mark belongs to the program; choosing an item does not toggle it.
        if (action->isCheckable()) {
            // Qt has already toggled the action here: a ticked item arrives with checked false and
            // is set back to true.
            action->setChecked(!checked);
        }
        // Looked up at the moment of choosing, so OnChoose may be set after the items are
        // appended.
        if (OnChoose) {
            OnChoose(id);
        }
    });
    return true;
}

QAction* CMenu::FindItem(unsigned id) const {
    if (!Items) {
        return nullptr;
    }
    for (QAction* action : Items->actions()) {
        // A separator carries no data, which would read as 0 and match an item with id 0.
        if (!action->isSeparator() && action->data().toUInt() == id) {
            return action;
        }
    }
    return nullptr;
}

unsigned CMenu::GetMenuState(unsigned id) const {
    const QAction* action = FindItem(id);
    if (action == nullptr) {
        // Not 0, since 0 is the state of an enabled, unmarked item. One both checked and grayed
        // gives 0x009.
        return ~0u;
    }
    return (action->isChecked() ? MF_CHECKED : 0u) | (action->isEnabled() ? 0u : MF_GRAYED);
}

unsigned CMenu::CheckMenuItem(unsigned id, unsigned check) {
    QAction* action = FindItem(id);
    if (action == nullptr) {
        return ~0u;
    }
    const unsigned previous = action->isChecked() ? MF_CHECKED : MF_UNCHECKED;
    SetMark(action, (check & MF_CHECKED) != 0);
    return previous;
}

unsigned CMenu::EnableMenuItem(unsigned id, unsigned enable) {
    QAction* action = FindItem(id);
    if (action == nullptr) {
        return ~0u;
    }
    const unsigned previous = action->isEnabled() ? MF_ENABLED : MF_GRAYED;
    action->setEnabled((enable & MF_GRAYED) == 0);
    return previous;
}

int CMenu::GetMenuItemCount() const {
    // Separators are counted as well.
    return Items ? static_cast<int>(Items->actions().size()) : 0;
}

QString CMenu::GetMenuText(unsigned id) const {
    const QAction* action = FindItem(id);
    return action != nullptr ? action->text() : QString();
}

} // namespace fondix::platform
