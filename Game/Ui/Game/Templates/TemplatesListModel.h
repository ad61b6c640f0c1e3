// What the template list shows: the folders and templates of one type
// directly inside one folder of the template store, in the list's order
// (".." first below the root, then folders, then the templates that fit the
// target character before those that do not, each group by the
// number-aware name order), the selection, and moving into and out of
// folders. The list frame draws these rows; the load, save and manage
// dialogs read the selection through it.
//
// Folder paths are the store's: "" at the root, otherwise the path relative
// to the type's folder ending in "\" ("Set1\Deep\"). Game thread only.
#pragma once

#include "Game/Account/AcctCliTemplate.h"

#include <cstdint>
#include <string>
#include <vector>

struct TemplatesListRow {
    bool isTemplate;
    uint32_t id;  // folder id (0: the ".." row) or template id
    std::u16string name;      // shown
    std::u16string sortText;  // a folder's relative path, "..", a template's name
    bool error;               // the template does not fit the target
    uint32_t ChildCode() const { return id * 2 + (isTemplate ? 1 : 0); }
};

// The selection as the list reports it: a folder {folder id, 0}, ".." {0, 0},
// a template {template id, 1}, nothing {0, 1}.
struct TemplatesSelection {
    uint32_t id;
    uint32_t isTemplate;
};

// True when a sorts after b.
bool TemplatesListSortsAfter(const TemplatesListRow& a, const TemplatesListRow& b);

class TemplatesListModel {
public:
    explicit TemplatesListModel(AcctCliTemplateStore* store) : m_store(store) {}

    // Type 0 or 1 refreshes from disk; 2 (or anything else) empties the list.
    void SetType(unsigned type);
    unsigned Type() const { return m_type; }
    // The character the templates are checked against (0: none).
    void SetTarget(uint32_t agent);
    uint32_t Target() const { return m_target; }
    // Reads the type's folder from disk again and refills; the selected
    // template or folder stays selected when it is still there.
    void Refresh();
    // Refills from the store's records, keeping the selected row when it is
    // still there. Nothing while the store is not ready for the type.
    void Fill();

    const std::vector<TemplatesListRow>& Rows() const { return m_rows; }
    const std::u16string& Folder() const { return m_folder; }

    TemplatesSelection Selection() const;
    // {id != 0, kind}: that row; {0, 0}: ".." unless at the root; anything
    // else (or a row not listed) clears the selection.
    void Select(uint32_t id, uint32_t isTemplate);
    // Enters the selected folder (".." goes up) and refills; false when the
    // selection is no folder.
    bool EnterSelected();

    // The store's broadcasts: an added template of the list's type is listed
    // whatever its folder (until the next fill); a removed one goes; a
    // changed one is checked again.
    void OnAdded(uint32_t templateId);
    void OnRemoved(uint32_t templateId);
    void OnChanged(uint32_t templateId);

private:
    bool IsError(uint32_t templateId) const;
    std::u16string PathOf(const TemplatesListRow& row) const;
    std::u16string SelectedPath() const;
    TemplatesListRow TemplateRow(uint32_t templateId) const;
    void Sort();

    AcctCliTemplateStore* m_store;
    unsigned m_type = ACCOUNT_TEMPLATE_TYPES;
    uint32_t m_target = 0;
    std::u16string m_folder;
    std::vector<TemplatesListRow> m_rows;
    bool m_hasSelection = false;
    uint32_t m_selected = 0;  // child code
};

// The save dialog's lookup of a typed name in the list's folder: "name\"
// selects the folder of that name ("..\" the ".." row, which at the root
// clears the selection) and asks for the edit to be emptied; any other
// text selects the template of that name or clears the selection. Names
// compare without regard to ASCII case. False (nothing changed) for a
// "name\" that names no folder.
bool TemplatesListFindTyped(TemplatesListModel* list, const std::u16string& typed, bool* emptyEdit);
