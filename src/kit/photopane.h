#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// Reads a picture file at most at the given size (keeping its proportions,
// never enlarged; an empty size reads it whole). A null image when the
// toolkit cannot decode the file. The file is only read.
QImage readPhoto(const QString& path, const QSize& atMost = QSize());

// The captions of a photo pane's buttons; an empty zoom caption means no
// zoom button.
struct PhotoButtons {
  QString choose = QStringLiteral("选择照片");
  QString clear = QStringLiteral("清除照片");
  QString zoom;
  // When set, the zoom button stays enabled: without a path it shows this
  // warning, and a path whose file cannot be read shows unreadable; only a
  // readable file is asked for.
  QString noPhoto{};
  QString unreadable{};
};

// A picture area with a button that chooses the picture, one that clears
// it and, when asked for, one that asks for the picture at full size. Only
// the picture file's path is kept; the file stays where it is. A chosen
// file that is no picture the toolkit can show is refused with a warning;
// a stored path whose file is missing shows no picture and is kept all the
// same. The picture is read at the size it is shown.
class PhotoPane : public QWidget {
  Q_OBJECT

 public:
  explicit PhotoPane(QWidget* parent = nullptr);
  explicit PhotoPane(const PhotoButtons& captions, QWidget* parent = nullptr);
  QString path() const { return path_; }
  void setPath(const QString& path);  // loads the picture when the file exists
  void clear();
  bool hasPicture() const;
  QPushButton* chooseButton() const { return choose_; }
  QPushButton* clearButton() const { return clear_; }
  QPushButton* zoomButton() const { return zoom_; }  // null without one
  QLabel* picture() const { return picture_; }

  // The picture files offered by the photo dialogs.
  static QString fileFilter();
  // The folder the photo dialogs start in: the user's documents, or the
  // home folder when there is no documents folder.
  static QString startFolder();

 signals:
  // The zoom button, with the shown picture's path.
  void zoomRequested(const QString& path);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void choose();
  void zoom();
  QSize shownSize() const;
  void showImage(const QImage& image);
  void enableZoom();
  QLabel* picture_;
  QPushButton* choose_ = nullptr;
  QPushButton* clear_ = nullptr;
  QPushButton* zoom_ = nullptr;
  QString noPhoto_, unreadable_;
  QString path_;
  QSize readAt_;  // the size the shown picture was read at
};
