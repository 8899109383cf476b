/*
 * An in-place editor for list-box lines, plus two edit controls that forward Enter and Esc
 * releases to their parents. An edit starts only when the last character the list received was 1:
 * OnChar records it in g_editStartChar and BeginEdit checks it and clears it, so Insert and a
 * right click on the selected line open the editor only after that character. BeginEdit lays a
 * CEditHelper over the selected line and records its index. Enter, Esc or a lost focus makes the
 * helper send WM_ITEMEDIT_FINISH to the list, which calls EndEdit. EndEdit writes any changed text
 * back, destroys the editor and notifies the parent.
 */
#include "ui/macro_page/editable_list_box.h"

#include <vector>

#include "base/clock.h"
#include "ui/window/window_messages.h"
#include "winlib/wide.h"

uint32_t g_editStartChar = 0;
uint32_t g_skipNextChar = 0;
uint32_t g_suppressEditNotify = 0;

namespace {
constexpr int kEditorId = 1;

// Enter and Esc must reach the edit as keys, not as the dialog's OK and Cancel.
constexpr LRESULT kWantsEveryKey = DLGC_WANTALLKEYS | DLGC_HASSETSEL | DLGC_WANTCHARS;
}  // namespace

LRESULT CEditHelper::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE:
        return kWantsEveryKey;
    case WM_KEYUP:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
            // One flag per key: a release whose press was noted by NoteHeldKeys clears its flag
            // and ends nothing, and any later release ends the edit (Enter commits with 1, Esc
            // cancels with 0).
            bool& held = wParam == VK_RETURN ? enterHeld_ : escapeHeld_;
            if (held)
                held = false;
            else
                SendMessageW(GetParent(Handle()), WM_ITEMEDIT_FINISH, wParam == VK_RETURN ? 1 : 0, 0);
        }
        break;
    case WM_KILLFOCUS:
        // A lost focus always commits, including when the editor is destroyed by EndEdit itself.
        SendMessageW(GetParent(Handle()), WM_ITEMEDIT_FINISH, 1, 0);
        break;
    default:
        break;
    }
    return CallDefault(message, wParam, lParam);
}

void CEditHelper::NoteHeldKeys()
{
    enterHeld_ = GetKeyState(VK_RETURN) < 0;
    escapeHeld_ = GetKeyState(VK_ESCAPE) < 0;
}

LRESULT CMacGroupEdit::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Keeps the default dialog code and adds every key, so Enter and Esc reach this edit rather
    // than the dialog.
    if (message == WM_GETDLGCODE) return CallDefault(message, wParam, lParam) | DLGC_WANTALLKEYS;
    if (message == WM_KEYUP && (wParam == VK_RETURN || wParam == VK_ESCAPE))
        SendMessageW(GetParent(Handle()), WM_GROUPEDIT_KEY, wParam == VK_RETURN ? 1 : 0, 0);
    return CallDefault(message, wParam, lParam);
}

CEditableListBox::~CEditableListBox()
{
    // The editor goes first; its lost focus then finds the list still there.
    m_edit.Destroy();
}

void CEditableListBox::BeginEdit()
{
    // Insert and a right click call this too, so they open the editor only after the character 1
    // was the last one typed.
    if (g_editStartChar != 1) return;
    g_editStartChar = 0;
    const int32_t index = Selection();
    if (index < 0 || m_edit.Exists()) return;

    RECT rect{};
    // On failure the editor gets an empty rectangle rather than an undefined one.
    if (Send(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)) == LB_ERR) rect = {};
    // Grows the line's rectangle by 2 pixels above and below so the bordered edit covers the text.
    rect.top -= 2;
    rect.bottom += 2;
    if (!m_edit.Create(L"EDIT", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect, Handle(), kEditorId)) return;
    HWND editor = m_edit.Handle();
    SetWindowLongPtrW(editor, GWL_EXSTYLE, GetWindowLongPtrW(editor, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    // The changed extended style takes effect only once the frame is recalculated.
    SetWindowPos(editor, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    m_edit.SetFont(reinterpret_cast<HFONT>(Send(WM_GETFONT)));
    m_edit.SetText(LineText(index));
    m_edit.Send(EM_SETSEL, 0, -1);
    // Must run before SetFocus, while the key that opened the edit may still be down.
    m_edit.NoteHeldKeys();
    SetFocus(editor);
    m_editIndex = index;
}

void CEditableListBox::EndEdit(bool commit)
{
    if (!m_edit.Exists()) return;
    HWND parent = GetParent(Handle());
    const LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
    if (commit && m_editIndex != -1) {
        const std::u16string oldText = LineText(m_editIndex);
        const std::u16string newText = m_edit.Text();
        if (oldText != newText) {
            DeleteLine(m_editIndex);
            // Deleting and then adding to a sorted list moves the line to its sorted place, and
            // m_editIndex follows it to the new index.
            if ((style & LBS_SORT) != 0) {
                m_editIndex = static_cast<int32_t>(Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(AsWide(newText))));
            } else {
                m_editIndex = InsertLine(m_editIndex, newText);
            }
            Select(m_editIndex);
            // The old text's pointer stays valid only until SendMessageW returns.
            if ((style & LBS_NOTIFY) != 0)
                SendMessageW(parent, WM_ITEMEDIT_CHANGED, static_cast<WPARAM>(m_editIndex),
                             reinterpret_cast<LPARAM>(oldText.c_str()));
        }
    }
    // Cleared before the destroy, so the commit that the editor's lost focus triggers finds no
    // line and changes nothing.
    m_editIndex = -1;
    // Destroying the editor takes its focus, which ends the edit once more with nothing left to
    // commit; that inner end must not destroy the window a second time.
    if (!m_editClosing) {
        m_editClosing = true;
        m_edit.Destroy();
        m_editClosing = false;
        GetClock().SleepMs(2);
    }
    if (g_suppressEditNotify == 0) SendMessageW(parent, WM_ITEMEDIT_DONE, reinterpret_cast<WPARAM>(this), 0);
}

void CEditableListBox::OnChar(WPARAM character)
{
    // The swallowed character still reaches the list's default handling below; only the edit start
    // is skipped.
    if (g_skipNextChar != 0) {
        g_skipNextChar = 0;
        return;
    }
    g_editStartChar = static_cast<uint32_t>(character);
    BeginEdit();
}

LRESULT CEditableListBox::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CHAR:
        OnChar(wParam);
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The editor never scrolls away from its line.
        EndEdit(true);
        break;
    case WM_SIZE: {
        // The list is resized first, then the edit ends and its text is committed.
        const LRESULT result = CallDefault(message, wParam, lParam);
        EndEdit(true);
        return result;
    }
    case WM_KEYUP:
        if (wParam == VK_INSERT) BeginEdit();
        break;
    case WM_RBUTTONUP: {
        const int32_t index = Selection();
        RECT rect{};
        // Cast to short so that coordinates left of or above the client area stay negative.
        const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (index >= 0 && Send(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)) != LB_ERR &&
            PtInRect(&rect, point))
            BeginEdit();
        break;
    }
    case WM_ITEMEDIT_FINISH:
        EndEdit(wParam != 0);
        // Handled here and not passed to the default procedure.
        return 0;
    default:
        break;
    }
    return CallDefault(message, wParam, lParam);
}

int32_t CEditableListBox::Count() const
{
    const LRESULT count = Send(LB_GETCOUNT);
    return count == LB_ERR ? 0 : static_cast<int32_t>(count);
}

std::u16string CEditableListBox::LineText(int32_t index) const
{
    const LRESULT length = Send(LB_GETTEXTLEN, static_cast<WPARAM>(index));
    // A negative index or LB_ERR length gives an empty string.
    if (index < 0 || length == LB_ERR || length < 0) return {};
    // One extra element leaves room for the terminator that LB_GETTEXT writes.
    std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT copied = Send(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    if (copied == LB_ERR) return {};
    return FromWide(text.data(), static_cast<size_t>(copied));
}

int32_t CEditableListBox::AddLine(const std::u16string& text) const
{
    return static_cast<int32_t>(Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(AsWide(text))));
}

int32_t CEditableListBox::InsertLine(int32_t index, const std::u16string& text) const
{
    return static_cast<int32_t>(
        Send(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(AsWide(text))));
}

void CEditableListBox::DeleteLine(int32_t index) const { Send(LB_DELETESTRING, static_cast<WPARAM>(index)); }

void CEditableListBox::Clear() const
{
    for (int32_t count = Count(); count > 0; --count) DeleteLine(count - 1);
}

int32_t CEditableListBox::Selection() const
{
    const LRESULT selection = Send(LB_GETCURSEL);
    return selection == LB_ERR ? -1 : static_cast<int32_t>(selection);
}

void CEditableListBox::Select(int32_t index) const { Send(LB_SETCURSEL, static_cast<WPARAM>(index)); }

void CEditableListBox::SetRedraw(bool redraw) const { Send(WM_SETREDRAW, redraw ? TRUE : FALSE); }
