"""A browser driven through selenium's WebDriver client (Chromium, WebKit).

Keys by name as the browser's keyboard sends them, text typed, uploads, clicks and screenshots."""

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from browser_page import Page

# The keys the cases name (as key_bytes names them for a terminal), as selenium sends them.
browser_keys = {
    "Enter": Keys.ENTER, "Esc": Keys.ESCAPE, "Up": Keys.ARROW_UP, "Down": Keys.ARROW_DOWN,
    "Right": Keys.ARROW_RIGHT, "Left": Keys.ARROW_LEFT, "Home": Keys.HOME, "End": Keys.END,
    "PgUp": Keys.PAGE_UP, "PgDn": Keys.PAGE_DOWN, "BSpace": Keys.BACKSPACE, "F1": Keys.F1,
    "Tab": Keys.TAB, "Space": Keys.SPACE,
    **{f"F{n}": getattr(Keys, f"F{n}") for n in range(2, 13)},
}
# A key with modifiers is named "Alt+d", "Control+v".
selenium_modifiers = {"Alt": Keys.ALT, "Control": Keys.CONTROL, "Shift": Keys.SHIFT}


class SeleniumPage(Page):
    """Chromium and WebKit: a WebDriver of the W3C protocol through Debian's selenium."""

    def navigate(self, url):
        self.driver.get(url)

    def js(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def js_async(self, script, *arguments):
        """Runs an async function body; its returned value comes back."""
        return self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "(async function () {" + script + "}).apply(null, [...arguments].slice(0, -1))"
            ".then(done, (e) => done('error: ' + e));",
            *arguments)

    def send_keys(self, words):
        actions = ActionChains(self.driver)
        for word in words:
            if len(word) > 1 and "+" in word:
                *modifiers, key = word.split("+")
                for modifier in modifiers:
                    actions.key_down(selenium_modifiers[modifier])
                actions.send_keys(browser_keys.get(key, key))
                for modifier in reversed(modifiers):
                    actions.key_up(selenium_modifiers[modifier])
            else:
                actions.send_keys(browser_keys.get(word, word))
        actions.perform()

    def upload(self, selector, path):
        self.driver.find_element(By.CSS_SELECTOR, selector).send_keys(str(path))

    def click(self, selector):
        self.driver.find_element(By.CSS_SELECTOR, selector).click()

    def click_at(self, x, y):
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(round(x), round(y))
        actions.pointer_action.click()
        actions.perform()

    def save_screenshot(self, path):
        self.driver.save_screenshot(path)

    def close(self):
        self.driver.quit()
