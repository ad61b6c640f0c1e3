// The template list's rows, order, selection and folder moves.
#include "Game/Ui/Game/Templates/TemplatesListModel.h"

#include "Base/Rtl/Str.h"
#include "Engine/Controls/CtlTextSelectable.h"
#include "Game/Ui/Game/Templates/TemplatesHelpers.h"

#include <algorithm>

namespace {

// The folder part of a store path, with its trailing "\" ("" at the root).
std::u16string ParentOf(const std::u16string& path) {
    const size_t slash = path.rfind(u'\\');
    // "Sub\Deep\Lower" gives "Sub\Deep\", and the folder "Sub\Deep" gives "Sub\". Both have the
    // form of m_folder, so Fill() can test for direct children by plain equality.
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

std::u16string DisplayName(const std::u16string& path) {
    const size_t slash = path.rfind(u'\\');
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Each test runs only when the ones before it tie. The order is a strict one (two ".." rows, or
// two equal rows, sort neither way), as std::stable_sort requires.
bool TemplatesListSortsAfter(const TemplatesListRow& a, const TemplatesListRow& b) {
    if (a.isTemplate != b.isTemplate)
        return a.isTemplate;
    if (!a.isTemplate && (a.id == 0 || b.id == 0))
        return a.id != 0 && b.id == 0;
    // The fit outranks the name: with a target set, an unfit "Other" goes behind a fitting
    // "alpha". Folders skip this test.
    if (a.isTemplate && a.error != b.error)
        return a.error;
    return CtlTextSelectableCompareText(a.sortText.c_str(), b.sortText.c_str()) > 0;
}

void TemplatesListModel::SetType(unsigned type) {
    if (type == m_type)
        return;
    // Any type past the last is stored as ACCOUNT_TEMPLATE_TYPES, the empty state that Refresh()
    // and Fill() test for. It is also the initial value, so the first real type gets past the
    // equality check above.
    m_type = type < ACCOUNT_TEMPLATE_TYPES ? type : ACCOUNT_TEMPLATE_TYPES;
    // A folder path means something only within its type. It must be cleared before Refresh(),
    // which fills from m_folder.
    m_folder.clear();
    m_hasSelection = false;
    m_rows.clear();
    if (m_type < ACCOUNT_TEMPLATE_TYPES)
        Refresh();
}

void TemplatesListModel::SetTarget(uint32_t agent) {
    if (agent == m_target)
        return;
    // IsError() reads m_target, so it is set before the rows are checked again. The error flag is
    // part of the order, hence the sort; the selection is a child code, not an index, and survives
    // the reordering.
    m_target = agent;
    for (TemplatesListRow& row : m_rows)
        if (row.isTemplate)
            row.error = IsError(row.id);
    Sort();
}

void TemplatesListModel::Refresh() {
    if (m_type >= ACCOUNT_TEMPLATE_TYPES || !m_store)
        return;
    // The scan gives new ids (freed ones are reused in another order): the
    // selection is found again by its path, so it stays on the same template
    // or folder rather than on whatever took its id.
    const std::u16string selected = SelectedPath();
    // The low bit of a child code is the kind: folder 5 is 10 and template 5 is 11.
    const uint32_t kind = m_selected % 2;
    const bool had = m_hasSelection;
    AccountCliTemplateUnload(m_store, m_type);
    AccountCliTemplateLoad(m_store, m_type);
    // Cleared before Fill(), whose own check would otherwise match the old code against a new row
    // that has taken over the id.
    m_hasSelection = false;
    Fill();
    // The kind is compared as well as the path, because a folder and a template may share one,
    // such as "Group".
    for (const TemplatesListRow& row : m_rows)
        if (had && row.ChildCode() % 2 == kind && PathOf(row) == selected) {
            m_hasSelection = true;
            m_selected = row.ChildCode();
        }
}

std::u16string TemplatesListModel::PathOf(const TemplatesListRow& row) const {
    if (row.isTemplate) {
        const char16_t* name = AccountCliTemplateGetFullName(m_store, row.id);
        return name ? name : u"";
    }
    return row.id ? row.sortText : u"..";
}

std::u16string TemplatesListModel::SelectedPath() const {
    for (const TemplatesListRow& row : m_rows)
        if (m_hasSelection && row.ChildCode() == m_selected)
            return PathOf(row);
    return {};
}

void TemplatesListModel::Fill() {
    if (m_type >= ACCOUNT_TEMPLATE_TYPES || !m_store || !AccountCliTemplateIsReady(m_store, m_type))
        return;
    m_rows.clear();
    if (!m_folder.empty())
        m_rows.push_back({false, 0, u"..", u"..", false});
    // The store's filter also passes deeper paths that hold the folder's
    // name; only those directly inside it are listed.
    uint32_t id = 0;
    // The id is the enumeration's cursor: it starts at 0 and each call moves it to the next match.
    // It must be reset before the template loop, since it still holds a folder id.
    while (AccountCliTemplateDirEnum(m_store, m_type, m_folder.c_str(), &id)) {
        const std::u16string path = AccountCliTemplateDirGetPath(m_store, id);
        if (ParentOf(path) == m_folder)
            m_rows.push_back({false, id, DisplayName(path), path, false});
    }
    id = 0;
    while (AccountCliTemplateEnumInDir(m_store, m_type, m_folder.c_str(), &id))
        if (ParentOf(AccountCliTemplateGetFullName(m_store, id)) == m_folder)
            m_rows.push_back(TemplateRow(id));
    Sort();
    // The old code counts only while some row still has it, so a selection never points at an
    // unlisted row after a fill.
    if (m_hasSelection)
        m_hasSelection = std::any_of(m_rows.begin(), m_rows.end(),
                                     [&](const TemplatesListRow& row) { return row.ChildCode() == m_selected; });
}

TemplatesSelection TemplatesListModel::Selection() const {
    if (!m_hasSelection)
        return {0, 1};
    // Code 11 gives {5, 1}, 10 gives {5, 0} and 0 gives {0, 0} for "..". Since 0 is a real code,
    // "nothing selected" needs its own flag.
    return {m_selected / 2, m_selected % 2};
}

void TemplatesListModel::Select(uint32_t id, uint32_t isTemplate) {
    m_hasSelection = false;
    uint32_t code;
    if (id)
        code = id * 2 + (isTemplate ? 1 : 0);
    else if (!isTemplate && !m_folder.empty())
        code = 0;
    else
        return;
    for (const TemplatesListRow& row : m_rows)
        if (row.ChildCode() == code) {
            m_hasSelection = true;
            m_selected = code;
        }
}

bool TemplatesListModel::EnterSelected() {
    if (!m_hasSelection || m_selected % 2)
        return false;
    if (m_selected == 0) {
        // Up: drop the trailing "\" and the last name.
        std::u16string up = m_folder.substr(0, m_folder.size() - 1);
        // "Sub\Deep\" becomes "Sub\Deep" and then "Sub\"; "Sub\" ends as "", the root. Code 0 is
        // selectable only below the root, so m_folder has a character to drop.
        m_folder = ParentOf(up);
    } else {
        const char16_t* path = AccountCliTemplateDirGetPath(m_store, m_selected / 2);
        if (!path)
            return false;
        m_folder = std::u16string(path) + u"\\";
    }
    // Without this, going from "Sub\Deep\" up to "Sub\" would leave code 0 selected, because the
    // parent folder has a ".." row too.
    m_hasSelection = false;
    Fill();
    return true;
}

void TemplatesListModel::OnAdded(uint32_t templateId) {
    if (!m_store || AccountCliTemplateGetType(m_store, templateId) != m_type)
        return;
    // Dropping an existing row first keeps a template that is announced twice from being listed
    // twice. It also clears the selection if it was on this template.
    OnRemoved(templateId);
    m_rows.push_back(TemplateRow(templateId));
    Sort();
}

void TemplatesListModel::OnRemoved(uint32_t templateId) {
    // The odd code matches the template alone; a folder with the same id stays.
    const uint32_t code = templateId * 2 + 1;
    m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(),
                                [&](const TemplatesListRow& row) { return row.ChildCode() == code; }),
                 m_rows.end());
    if (m_hasSelection && m_selected == code)
        m_hasSelection = false;
}

void TemplatesListModel::OnChanged(uint32_t templateId) {
    for (TemplatesListRow& row : m_rows)
        if (row.isTemplate && row.id == templateId)
            row.error = IsError(templateId);
    Sort();
}

bool TemplatesListModel::IsError(uint32_t templateId) const {
    // With no target nothing is marked as unfit.
    if (!m_target)
        return false;
    unsigned error = 0;
    if (m_type == ACCOUNT_TEMPLATE_TYPE_SKILL) {
        AcctTemplateSkill data;
        // Data that cannot be read counts as an error, just like data the target cannot use.
        return !AccountCliTemplateGetSkill(m_store, templateId, &data, &error) ||
               !TemplatesSkillsCanApply(m_target, data, nullptr);
    }
    AcctTemplateEquip data;
    return !AccountCliTemplateGetEquip(m_store, templateId, &data, &error) ||
           !TemplatesEquipmentCanApply(m_target, data, nullptr, nullptr);
}

TemplatesListRow TemplatesListModel::TemplateRow(uint32_t templateId) const {
    const char16_t* name = AccountCliTemplateGetName(m_store, templateId);
    const std::u16string shown = name ? name : u"";
    return {true, templateId, shown, shown, IsError(templateId)};
}

void TemplatesListModel::Sort() {
    // The arguments are swapped because the sort wants "a before b", which is "b after a". Rows
    // that tie keep their relative order.
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const TemplatesListRow& a, const TemplatesListRow& b) {
        return TemplatesListSortsAfter(b, a);
    });
}

bool TemplatesListFindTyped(TemplatesListModel* list, const std::u16string& typed, bool* emptyEdit) {
    *emptyEdit = false;
    const bool folder = !typed.empty() && typed.back() == u'\\';
    const std::u16string name = folder ? typed.substr(0, typed.size() - 1) : typed;
    for (const TemplatesListRow& row : list->Rows()) {
        // Skips rows of the wrong kind: "group\" can match the folder "Group" but not a template
        // of that name. The ".." row has id 0 and is handled after the loop.
        if (row.isTemplate == folder || !row.id || StrCmpI(row.name.c_str(), name.c_str()) != 0)
            continue;
        list->Select(row.id, row.isTemplate ? 1 : 0);
        *emptyEdit = folder;
        return true;
    }
    if (!folder) {
        // A name that matches nothing is still a valid result, and {0, 1} clears the selection.
        list->Select(0, 1);
        return true;
    }
    if (name == u"..") {
        list->Select(0, 0);
        *emptyEdit = true;
        return true;
    }
    return false;
}
