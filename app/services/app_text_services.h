#pragma once
// The application's text manager builds the font catalogue (nothing before there is one).

#include "app/services/app_managers.h"
#include "text/text_services.h"

class AppTextServices : public TextServices {
  public:
    explicit AppTextServices(const AppManagers& managers) : managers_(managers) {}

    void ensureFontCatalogue() override;

  private:
    const AppManagers& managers_;
};
