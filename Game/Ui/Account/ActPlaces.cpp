// The account screens' places for scripts (see ActPlaces.h).
#include "Game/Ui/Account/ActPlaces.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Account/ActCreate.h"
#include "Game/Ui/Account/ActDlgChooseAccount.h"
#include "Game/Ui/Account/ActDlgEmail.h"
#include "Game/Ui/Account/ActDlgOneTimePassword.h"
#include "Game/Ui/Account/ActEdit.h"
#include "Game/Ui/Account/ActFrLogin.h"
#include "Game/Ui/Account/ActMatrixCard.h"
#include "Game/Ui/UiPlaces.h"

namespace {

// Turns a login, account creation or account edit screen into lines of a name and a point.
// ActPlaces picks the branch by the screen's frame class, finds the dialogs and pages below it,
// and hands each with its table of child codes to AddAll, or to AddLinks where the point must lie
// on a link. ActPlacesLogChanges compares the result with the list its caller keeps, so no state
// is held here.
struct Named {
    uint32_t code;
    const char* name;
};

// The login dialog's create link (its own children are private to it).
constexpr uint32_t kLoginDialogCreate = 3;
// These codes are written out as numbers, so a change to the login dialog's child codes must be
// repeated here by hand.
constexpr uint32_t kLoginDialogLogin = 2;
// The login frame's message boxes (the validation e-mail sent again, the
// address changed) and the creation screen's.
constexpr uint32_t kFrameNoticeBox = 6;
// Both boxes are children of the login frame itself; the creation screen's boxes are found by its
// own ACT_CREATE_CHILD codes.
constexpr uint32_t kFrameChangedBox = 8;

// Each table belongs to one parent, since AddAll looks codes up among that parent's direct
// children. A new row is enough to add a control: the templates take the length from the array.
const Named kLoginDialog[] = {{kLoginDialogLogin, "LoginButton"}, {kLoginDialogCreate, "LoginCreate"}};
const Named kLoginScreen[] = {{ACT_FR_LOGIN_CHILD_OPTIONS, "LoginOptions"}};
const Named kOneTimePassword[] = {{ACT_DLG_OTP_CHILD_EDIT, "OtpCode"},
                                  {ACT_DLG_OTP_CHILD_TRUST, "OtpTrust"},
                                  {ACT_DLG_OTP_CHILD_CONFIRM, "OtpConfirm"},
                                  {ACT_DLG_OTP_CHILD_CANCEL, "OtpCancel"}};
// The accounts themselves are missing here because their number varies; ActPlaces adds them as
// ChooseItem0, ChooseItem1 and so on.
const Named kChooseAccount[] = {{ACT_DLG_CHOOSE_CHILD_CONFIRM, "ChooseConfirm"},
                                {ACT_DLG_CHOOSE_CHILD_CANCEL, "ChooseCancel"}};
// The notice's three lines each begin with their link.
const Named kValidationLinks[] = {{ACT_DLG_VALIDATION_CHILD_CHANGE, "ValidationChange"},
                                  {ACT_DLG_VALIDATION_CHILD_RESEND, "ValidationResend"},
                                  {ACT_DLG_VALIDATION_CHILD_GO_ON, "ValidationGoOn"}};
// Shares its parent with the links above but stands apart, because it is added as an ordinary
// control and not by a point on its text.
const Named kValidation[] = {{ACT_DLG_VALIDATION_CHILD_GIVE_UP, "ValidationGiveUp"}};
// How far right of a line's left edge its leading link is clicked.
constexpr int kLinkInset = 12;
// Counted downwards from the line's top edge, to land on its first row of text.
constexpr int kLinkDown = 10;
const Named kChangeEmail[] = {{ACT_CTL_EMAIL_CHILD_EDIT_EMAIL1, "EmailNew"},
                              {ACT_CTL_EMAIL_CHILD_EDIT_EMAIL2, "EmailAgain"},
                              {ACT_CTL_EMAIL_CHILD_EDIT_PASS, "EmailPassword"},
                              {ACT_CTL_EMAIL_CHILD_SUBMIT, "EmailSubmit"},
                              {ACT_CTL_EMAIL_CHILD_CANCEL, "EmailCancel"}};
const Named kMatrixCard[] = {{ACT_MATRIX_CHILD_EDIT, "MatrixValues"},
                             {ACT_MATRIX_CHILD_SUBMIT, "MatrixSubmit"},
                             {ACT_MATRIX_CHILD_CANCEL, "MatrixCancel"}};
// Shared by all four message boxes, so each call gives a prefix that keeps their names apart.
const Named kMessageBox[] = {{DLG_MSG_CODE_OK, "Ok"}, {DLG_MSG_CODE_YES, "Yes"}, {DLG_MSG_CODE_NO, "No"},
                             {DLG_MSG_CODE_CANCEL, "Cancel"}};
const Named kCreate[] = {{ACT_CREATE_CHILD_BTN_CANCEL, "CreateCancel"},
                         {ACT_CREATE_CHILD_BTN_NEXT, "CreateNext"},
                         {ACT_CREATE_CHILD_BTN_PREV, "CreatePrev"},
                         {ACT_CREATE_CHILD_BTN_CREATE, "CreateSubmit"}};
// This button sits on the creation screen's first page, not on the screen, hence a table apart
// from kCreate.
const Named kCreateStart[] = {{ACT_CREATE_LOGIN_CHILD_BTN_CREATE, "CreateNew"}};
const Named kCreateEmail[] = {{ACT_CR_EMAIL_CHILD_EMAIL, "CreateEmail"},
                              {ACT_CR_EMAIL_CHILD_EMAIL_VERIFY, "CreateEmailAgain"},
                              {ACT_CR_EMAIL_CHILD_PASSWORD, "CreatePassword"},
                              {ACT_CR_EMAIL_CHILD_PASSWORD_VERIFY, "CreatePasswordAgain"}};
const Named kEdit[] = {{ACT_EDIT_CHILD_BTN_BACK, "EditBack"},
                       {ACT_EDIT_CHILD_BTN_NEXT, "EditNext"},
                       {ACT_EDIT_CHILD_TYPE_ACCOUNT_NAME, "EditName"},
                       {ACT_EDIT_CHILD_TYPE_PASSWORD, "EditPassword"},
                       {ACT_EDIT_CHILD_TYPE_ADDRESS, "EditAddress"}};

// An error or message box (UiErrorBox) holds its dialog as child 0.
FrameId BoxDialog(FrameId box) {
    // A box that isn't there gives 0, which AddAll passes over, so the callers need no test of
    // their own.
    return box ? FrameGetChild(box, 0) : 0;
}

// Adds the listed children of parent, their names after the prefix.
template <size_t N>
void AddAll(std::vector<std::string>* out, FrameId parent, const Named (&list)[N], const char* prefix = "") {
    // Dialogs come and go, so a missing parent is the normal case and adds nothing.
    if (!parent)
        return;
    // The prefix "Notice" with the row "Ok" gives "NoticeOk". The joined string lives until the
    // call returns.
    for (const Named& n : list)
        UiPlaceAdd(out, FrameGetChild(parent, n.code), (std::string(prefix) + n.name).c_str());
}

// Adds the point kLinkInset pixels into the listed children's top left
// corner: on the first line's leading link.
template <size_t N>
void AddLinks(std::vector<std::string>* out, FrameId parent, const Named (&list)[N]) {
    if (!parent)
        return;
    for (const Named& n : list) {
        const FrameId line = FrameGetChild(parent, n.code);
        int x, y;
        // The centre is asked for just to learn whether the line has a place; x and y are not
        // used, as the middle of a line may miss its link.
        if (!UiPlaceCentre(line, &x, &y))
            continue;
        // Frame rectangles are scaled and count y from the bottom, with y1 the top edge, while
        // places count down from the window's top. With scale 2, x0 600, y1 1000 and a height of
        // 768 the point is 600 / 2 + 12 = 312 and 768 - 500 + 10 = 278.
        const MathRect r = FrameGetOuterRect(line);
        const float scale = FrameGetUiScale();
        uint32_t pixels[2];
        FrameGetPixelSize(pixels);
        out->push_back(std::string(n.name) + " " + std::to_string(int(r.x0 / scale) + kLinkInset) + " " +
                       std::to_string(int(pixels[1]) - int(r.y1 / scale) + kLinkDown));
    }
}

}  // namespace

// A screen of 0, or of a class other than the three below, gives an empty list. The order of the
// calls is the order of the lines, and it counts when two lists are compared.
std::vector<std::string> ActPlaces(FrameId screen) {
    std::vector<std::string> out;
    if (!screen)
        return out;
    if (FrameHasClass(screen, ActFrLoginProc)) {
        AddAll(&out, FrameGetChild(screen, ACT_FR_LOGIN_CHILD_LOGIN), kLoginDialog);
        AddAll(&out, screen, kLoginScreen);
        AddAll(&out, FrameGetChild(screen, ACT_FR_LOGIN_CHILD_ONE_TIME_PASSWORD), kOneTimePassword);
        const FrameId choose = FrameGetChild(screen, ACT_FR_LOGIN_CHILD_CHOOSE_ACCOUNT);
        AddAll(&out, choose, kChooseAccount);
        // The game accounts in the order the portal listed them.
        const FrameId list = choose ? FrameGetChild(choose, ACT_DLG_CHOOSE_CHILD_LIST) : 0;
        // The count is never asked for: the loop ends at the first index without an item frame, or
        // at once when there is no list.
        for (uint32_t i = 0; list && CtlFrameListGetItemFrameId(list, i); ++i)
            UiPlaceAdd(&out, CtlFrameListGetItemFrameId(list, i), ("ChooseItem" + std::to_string(i)).c_str());
        AddLinks(&out, FrameGetChild(screen, ACT_FR_LOGIN_CHILD_VALIDATION), kValidationLinks);
        AddAll(&out, FrameGetChild(screen, ACT_FR_LOGIN_CHILD_VALIDATION), kValidation);
        AddAll(&out, FrameGetChild(screen, ACT_FR_LOGIN_CHILD_RENAME), kChangeEmail);
        AddAll(&out, FrameGetChild(screen, ACT_FR_LOGIN_CHILD_MATRIX_CARD), kMatrixCard);
        AddAll(&out, BoxDialog(FrameGetChild(screen, kFrameNoticeBox)), kMessageBox, "Notice");
        AddAll(&out, BoxDialog(FrameGetChild(screen, kFrameChangedBox)), kMessageBox, "Changed");
    } else if (FrameHasClass(screen, ActCreateProc)) {
        // The buttons hang on the screen itself, the fields on its pages, so each page is looked
        // up as a parent of its own.
        AddAll(&out, screen, kCreate);
        AddAll(&out, FrameGetChild(screen, ACT_CREATE_CHILD_LOGIN), kCreateStart);
        AddAll(&out, FrameGetChild(screen, ACT_CREATE_CHILD_EMAIL), kCreateEmail);
        AddAll(&out, BoxDialog(FrameGetChild(screen, ACT_CREATE_CHILD_DONE)), kMessageBox, "CreateDone");
        AddAll(&out, BoxDialog(FrameGetChild(screen, ACT_CREATE_CHILD_ERROR)), kMessageBox, "CreateError");
    } else if (FrameHasClass(screen, ActEditProc)) {
        AddAll(&out, screen, kEdit);
    }
    return out;
}

// The caller owns *last, which must not be null and must persist between calls; starting it empty
// makes the first places found count as a change.
void ActPlacesLogChanges(FrameId screen, std::vector<std::string>* last) {
    std::vector<std::string> places = ActPlaces(screen);
    if (places == *last)
        return;
    *last = std::move(places);
    // Reads *last because places has been moved from. The whole list is written, not the
    // difference, so a control that went is simply absent from the new block.
    for (const std::string& line : *last)
        LogWrite(LOG_DEBUG, "Account: place %s", line.c_str());
    // Closes the block and must stay last: a script can take the lines before it as complete. It
    // is also written when the list has become empty.
    LogWrite(LOG_DEBUG, "Account: places logged");
}
