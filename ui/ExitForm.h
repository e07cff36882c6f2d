#pragma once
// The exit confirmation box: "YES" ends the program, "NO" puts the box away.
// It does not block the calculator window. Its layout is ExitForm.ui.

#include <memory>

#include "vcl/forms.h"

namespace Ui {
class TExitBox;
}

class TExitBox : public TForm {
    Q_OBJECT

public:
    explicit TExitBox(QWidget* parent = nullptr);
    ~TExitBox() override;

    void FormCreate(TObject* Sender);
    void ButtonYESClick(TObject* Sender);
    void ExitNOClick(TObject* Sender);

private:
    std::unique_ptr<Ui::TExitBox> ui;
};

// Set while the window exists.
extern QPointer<TExitBox> ExitBox;
