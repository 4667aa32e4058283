import QtQuick
import QtTest
import Pelto.Choice

TestCase {
    name: "CaptionAndBackdrop"
    width: 924
    height: 600
    visible: true
    when: windowShown

    Component {
        id: captionComponent
        PhotoCaption { captionID: "house/ginger"; title: "Ginger"; detail: "Naps in the sun." }
    }
    Component {
        id: backdropComponent
        PhotoBackdrop { width: 924; height: 600 }
    }

    function item(root, name) {
        if (root.objectName === name) return root
        for (let i = 0; i < root.children.length; ++i) {
            const found = item(root.children[i], name)
            if (found) return found
        }
        return null
    }

    function test_captionChangesByIdentity() {
        const caption = createTemporaryObject(captionComponent, this)
        const a = item(caption, "captionStackA")
        const b = item(caption, "captionStackB")
        compare(a.progress, 1)
        compare(a.titleText, "Ginger")

        caption.title = "Ginger Tabby"  // same id: no transition
        tryCompare(a, "titleText", "Ginger Tabby", 30000)
        compare(caption.frontStack, a)
        compare(a.progress, 1)

        caption.title = "Grey"  // the title may settle before the id
        caption.captionID = "house/grey"
        tryCompare(caption, "frontStack", b, 30000)
        compare(b.titleText, "Grey")
        compare(a.titleText, "Ginger Tabby", "the leaving text stays as it was")
        tryCompare(b, "progress", 1, 30000)
        tryCompare(a, "progress", 0, 30000)
        verify(caption.width <= 280 + 32)
    }

    // However long a name or tagline, the caption keeps to a few lines.
    function test_aLongCaptionStopsAtItsLineCap() {
        const words = (count) => Array(count).fill("purr").join(" ")
        const capped = createTemporaryObject(captionComponent, this, { title: words(40), detail: words(120) })
        const longer = createTemporaryObject(captionComponent, this, { title: words(400), detail: words(1200) })
        const brief = createTemporaryObject(captionComponent, this, { title: "Ginger", detail: "Naps." })
        const height = (caption) => caption.frontStack.implicitHeight
        tryVerify(() => height(brief) > 0 && height(capped) > 0 && height(longer) > 0, 30000, "laid out")
        verify(height(capped) > height(brief) + 40, "the long caption wraps")
        compare(height(longer), height(capped))
        verify(height(capped) < 200)
    }

    function test_captionWithoutIdKeepsOnlyTheGlass() {
        const caption = createTemporaryObject(captionComponent, this, { captionID: "" })
        compare(caption.implicitWidth, 32)
        compare(caption.implicitHeight, 22)
    }

    function test_backdropShowsAPhotoOrOnlyItsBackground_data() {
        return [
            { tag: "photo", file: packsShare + "/Packs/realistic-cats/photo.jpg", loaded: true },
            { tag: "missing", file: packsShare + "/Packs/realistic-cats/no-photo.jpg", loaded: false },
        ]
    }

    function test_backdropShowsAPhotoOrOnlyItsBackground(data) {
        const backdrop = createTemporaryObject(backdropComponent, this, { source: data.file })
        compare(backdrop.layers.count, 1, "the first photo shows at once")
        let found = null
        const stack = [backdrop]
        while (stack.length && !found) {
            const next = stack.pop()
            if (next.hasOwnProperty("loaded") && next.hasOwnProperty("source") && next !== backdrop) found = next
            for (let i = 0; i < next.children.length; ++i) stack.push(next.children[i])
        }
        verify(found)
        tryCompare(found, "loaded", data.loaded, 30000)

        backdrop.source = packsShare + "/Packs/realistic-cats-tuxedo/photo.jpg"
        compare(backdrop.layers.count, 2, "the new photo fades in over the old")
        tryCompare(backdrop.layers, "count", 1, 30000)
    }
}
