#pragma once
#include "Form.h"

namespace hvx {

// The empty background page: it fills the page area when no other page is in front.
class frmBase : public Form {
    Q_OBJECT
public:
    explicit frmBase(QWidget* parent);
    void Form_Load() override;
};

} // namespace hvx
