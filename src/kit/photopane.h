#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// A picture area with "选择照片" and "清除照片". Only the picture file's
// path is kept; the file stays where it is. A path whose file is missing
// shows no picture and is kept all the same.
class PhotoPane : public QWidget {
  Q_OBJECT

 public:
  explicit PhotoPane(QWidget* parent = nullptr);
  QString path() const { return path_; }
  void setPath(const QString& path);  // loads the picture when the file exists
  void clear();
  bool hasPicture() const;
  QPushButton* chooseButton() const { return choose_; }
  QPushButton* clearButton() const { return clear_; }

  // The picture files offered by the photo dialogs.
  static QString fileFilter();
  // The folder the photo dialogs start in: the user's documents.
  static QString startFolder();

 private:
  void choose();
  QLabel* picture_;
  QPushButton* choose_ = nullptr;
  QPushButton* clear_ = nullptr;
  QString path_;
};
