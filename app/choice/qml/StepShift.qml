import QtQml

// One end of a step transition: content shifted `x` px sideways, blurred by
// `blur` and faded to `opacity`. Views keep two (leaving or entering, and at
// rest) and animate their content between them; see PhotoCaption.
QtObject {
    property real x: 0
    property real blur: 0
    property real opacity: 1
}
