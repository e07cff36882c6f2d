#pragma once
// The calculator window: two fraction boxes, the four operations, the answer
// and its decimal value, the status line, and the ways to the author window,
// the exit box and CLEAR. Its layout is prog6.ui.

#include <memory>

#include "ui/operations.h"
#include "vcl/forms.h"

namespace Ui {
class TFractionForm;
}

class TFractionForm : public TForm {
    Q_OBJECT

public:
    explicit TFractionForm(QWidget* parent = nullptr);
    ~TFractionForm() override;

    void FormCreate(TObject* Sender);
    void ClearButtonClick(TObject* Sender);
    void BitBtn1Click(TObject* Sender);
    void ExitButtonClick(TObject* Sender);

private:
    // What a click on the button of `operation` does.
    void RunOperation(Operation operation);
    // Writes what a click asks for into the controls, then raises its error.
    void Display(const FormUpdate& update);

    // The controls, as the layout names them.
    std::unique_ptr<Ui::TFractionForm> ui;
};

// Set while the window exists.
extern QPointer<TFractionForm> FractionForm;
