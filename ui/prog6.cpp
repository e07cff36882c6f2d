/*
 * Turns clicks in the calculator window into requests on plain texts and writes the answers back.
 * An operation click copies both boxes, runs OperationRequest on the shared calculator and hands
 * the result to Display; CLEAR goes through Display too. The author window and the exit box are
 * reached through their global pointers, so both must exist before their buttons are clicked.
 */
#include "ui/prog6.h"

#include <exception>

#include "arith/calculator.h"
#include "ui/AboutMe.h"
#include "ui/ExitForm.h"
#include "vcl/controls.h"
#include "vcl/programtext.h"
#include "ui_prog6.h"

QPointer<TFractionForm> FractionForm;

namespace {

// The one calculator of the program, shared by the operation buttons.
Calculator calculator;

}  // namespace

TFractionForm::TFractionForm(QWidget* parent) : TForm(parent), ui(std::make_unique<Ui::TFractionForm>())
{
    ui->setupUi(this);

    // Events and their handlers.
    Bind(OnCreate, &TFractionForm::FormCreate);
    // The lookup needs the buttons setupUi has made; a table row whose button is absent ends the
    // program here, not at a later click.
    for (const OperationEntry& entry : kOperationTable) {
        auto* button = findChild<TButton*>(QLatin1String(entry.button));
        if (button == nullptr) qFatal("the calculator window's layout has no button %s", entry.button);
        button->OnClick = [this, operation = entry.operation](TObject* /*Sender*/) { RunOperation(operation); };
    }
    Bind(ui->ClearButton->OnClick, &TFractionForm::ClearButtonClick);
    Bind(ui->BitBtn1->OnClick, &TFractionForm::BitBtn1Click);
    Bind(ui->ExitButton->OnClick, &TFractionForm::ExitButtonClick);
}

TFractionForm::~TFractionForm() = default;

void TFractionForm::FormCreate(TObject* /*Sender*/)
{
    SetLeft(100);
    SetTop(50);
    ui->LeftBox->SetText("");
    ui->RightBox->SetText("");
}

void TFractionForm::ClearButtonClick(TObject* /*Sender*/) { Display(ClearRequest()); }

void TFractionForm::BitBtn1Click(TObject* /*Sender*/)
{
    AboutAuthor->Show();
    Hide();
}

void TFractionForm::ExitButtonClick(TObject* /*Sender*/)
{
    // Not modal: this window stays usable while the box is up.
    ExitBox->Show();
}

namespace {

FractionBox BoxOf(const TEdit* box) { return {box->Text(), box->QuotedText(), box->Caption()}; }

}  // namespace

void TFractionForm::RunOperation(Operation operation)
{
    Display(OperationRequest(calculator, operation, BoxOf(ui->LeftBox), BoxOf(ui->RightBox),
                             SystemDecimalSeparator()));
}

void TFractionForm::Display(const FormUpdate& update)
{
    // Unset differs from empty: CLEAR sets four texts to "" but leaves the status unset, so its
    // old message stays.
    if (update.status) ui->ErrorBar->SetSimpleText(*update.status);
    if (update.left) ui->LeftBox->SetText(*update.left);
    if (update.right) ui->RightBox->SetText(*update.right);
    if (update.decimal) ui->floatBox->SetText(*update.decimal);
    if (update.answer) ui->AnswerBox->SetText(*update.answer);
    // Raised last, since leaving earlier would skip the writes above and keep an old decimal
    // beside a new answer.
    if (update.error) std::rethrow_exception(update.error);
}
