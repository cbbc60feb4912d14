// The sidebar: selecting a button, switching the page, fading the toolbar, and the three buttons
// that open a window or the group-join link.
#pragma once

#include "platform/text.h"

#include <QWidget>

void select_nav_button(QWidget* button, QWidget* page_control, int page,
                       const byte_set& selected_picture, int ignored, void (*fade_routine)(),
                       int start_fade);

void on_nav_welcome_clicked();
void on_nav_stored_passwords_clicked();
void on_nav_record_others_clicked();
void on_nav_join_group_clicked();
void on_nav_sponsor_clicked();
void on_nav_about_clicked();

// The chat service's group-join page.
extern const char* const group_join_link;
