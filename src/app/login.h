#pragma once

#include <QDialog>

#include "kit/context.h"

#include <functional>

class QMainWindow;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The login window, the program's main window: shown first, hidden for the
// rest of the session after a successful login; closing it ends the
// session (the program quits on closed()).
class TLoginForm : public QDialog {
  Q_OBJECT

 public:
  explicit TLoginForm(AppContext& ctx, QWidget* parent = nullptr);

  QComboBox* operatorList() const { return operators_; }
  QLineEdit* passwordBox() const { return password_; }
  QPushButton* loginButton() const { return login_; }
  QPushButton* closeButton() const { return close_; }
  QLabel* hint() const { return hint_; }

  // What creation reads: the operator list, the first one signed in.
  void fillOperators();

  // The window a successful login shows.
  void setMainWindow(QMainWindow* main) { main_ = main; }
  // The login step of the daily reminders, run once the main window is
  // shown; engine errors from it are shown and end only that step.
  void setAfterLogin(std::function<void()> step) { afterLogin_ = std::move(step); }

 public slots:
  // "用户登陆": checks the signed-in operator's password and opens the
  // session.
  void logIn();
  // Escape does not close the program; only "关闭系统" and the title bar do.
  void reject() override {}

 signals:
  void loggedIn();  // the login window is hidden; the session opens
  void closed();    // the connection is closed; the process should end

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool checkPassword();
  void openSession();

  AppContext& ctx_;
  QComboBox* operators_;
  QLineEdit* password_;
  QPushButton* login_;
  QPushButton* close_;
  QLabel* hint_;
  QMainWindow* main_ = nullptr;
  std::function<void()> afterLogin_;
};
