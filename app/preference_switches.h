#pragma once
// The interface's switches that follow the preferences: the toolkit's tool tips are shown or not
// as the scene manager's preferences say, when the preferences are announced changed and when
// the listener is made. (The real-time sliders need no copy: the shell's services read the
// preferences when asked.)

#include "core/change_notices.h"

class OrvikSceneManager;

class PreferenceSwitches : public ChangeListener {
  public:
    // Subscribed to the manager's announcements for the listener's life; the switches set now.
    explicit PreferenceSwitches(OrvikSceneManager& manager);
    ~PreferenceSwitches() override;
    PreferenceSwitches(const PreferenceSwitches&) = delete;
    PreferenceSwitches& operator=(const PreferenceSwitches&) = delete;

    void onChanges(const ChangeSet& changes) override;

  private:
    void apply();

    OrvikSceneManager& manager_;
};
